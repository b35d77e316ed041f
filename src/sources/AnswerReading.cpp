#include "AnswerReading.h"

#include "framework/Thread.h"

namespace {

constexpr qint64 kPumpIntervalMs = 10;
// A step mostly takes a microsecond or so; the clock is read every so
// many, few enough that steps over long values still let events through
// in time.
constexpr unsigned kStepsPerClockRead = 8;

} // namespace

AnswerReading::AnswerReading()
    : m_requests(nullptr)
    , m_request(0)
{
    m_sincePump.start();
}

AnswerReading::AnswerReading(const quint64 &requests)
    : m_requests(&requests)
    , m_request(requests)
{
    m_sincePump.start();
}

bool AnswerReading::Step()
{
    fw::Yield();
    if (++m_steps % kStepsPerClockRead == 0 && m_sincePump.hasExpired(kPumpIntervalMs)) {
        fw::DoEvents(-1, fw::UserInput::Deferred);
        m_sincePump.restart();
    }
    return !Abandoned();
}

bool AnswerReading::Abandoned() const
{
    return m_requests && *m_requests != m_request;
}
