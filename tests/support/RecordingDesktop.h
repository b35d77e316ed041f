#pragma once

#include "framework/Desktop.h"

#include <QStringList>

// A desktop that records what the program asks of it instead of showing
// boxes, beeping or opening a browser. Installed by the test main, so that
// no test blocks on a modal box.
class RecordingDesktop : public fw::Desktop::Backend
{
public:
    void MsgBox(const QString &text) override { messages.append(text); }
    void Beep() override { ++beeps; }
    void ShowURL(const QString &url) override { urls.append(url); }
    QString ClipboardText() override { return clipboard; }
    void SetClipboardText(const QString &text) override { clipboard = text; }
    quint32 Ticks() override { return ticks; }

    QStringList messages;
    QStringList urls;
    QString clipboard;
    int beeps = 0;
    quint32 ticks = 0;
};

// The recorder installed for the running test; reset before every test.
RecordingDesktop &Recorder();
