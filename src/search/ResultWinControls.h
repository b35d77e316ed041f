#pragma once

#include "framework/Seam.h"

namespace fw {
class StyledTextField;
} // namespace fw

// What the layers below the windows reach of the result drawer: its
// visibility, its height and its report field. ResultWin implements it and
// installs itself while it exists; a test may install a stand-in.
class ResultWinControls
{
public:
    // The drawer, or nullptr before it exists.
    static ResultWinControls *Instance() { return fw::Seam<ResultWinControls>::Current(); }

    virtual ~ResultWinControls() = default;

    virtual bool IsVisible() const = 0;
    // Shows the drawer below the search window.
    virtual void ShowAsDrawer() = 0;
    virtual void Hide() = 0;

    virtual int Height() const = 0;
    virtual void SetHeight(int height) = 0;

    // The read-only styled field that shows the report.
    virtual fw::StyledTextField &ResultField() = 0;
};
