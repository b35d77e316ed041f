#pragma once

#include "framework/Seam.h"
#include "platform/ObjCRuntime.h"

// An application environment that cannot be loaded, in place of the real one
// for as long as the object lives.
class FailingApplicationEnvironment : public platform::ApplicationEnvironment
{
public:
    bool Load() override { return false; }

private:
    const fw::Seam<platform::ApplicationEnvironment>::Override m_installed{*this};
};
