#pragma once

#include "framework/Thread.h"

#include <QtGlobal>

// The pace of reading a long answer on the event loop. An answer of
// megabytes takes longer than the window may go without drawing, so its
// events are let through every few milliseconds, besides the slices of the
// search threads at every step. The reading's own pumps leave keystrokes
// queued; a report rebuilt from one of them (a timer's) lets them through at
// its own pace, so a keystroke may still come in while an answer is read.
//
// An event let through may start a newer request on the same client; that
// one reports for itself and owns the client's state from then on, and the
// older reading is abandoned without a report. So is a reading during which
// the program began to quit.
class AnswerReading
{
public:
    // A step of a reading that nothing abandons.
    AnswerReading();
    // `requests` counts the requests the client has started.
    explicit AnswerReading(const quint64 &requests);

    // Once per value read. False when the reading is to be abandoned.
    bool Step();
    // Whether a newer request has begun, in an event let through by this
    // reading or by another step of the same answer's reading.
    bool Abandoned() const;

private:
    const quint64 *const m_requests;
    const quint64 m_request;
    fw::EventPace m_pace;
};
