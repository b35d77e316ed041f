#include "AnswerReading.h"

#include "framework/Thread.h"

namespace {

constexpr qint64 kPumpIntervalMs = 10;

} // namespace

AnswerReading::AnswerReading(const quint64 &requests)
    : m_requests(requests)
    , m_request(requests)
{
    m_sincePump.start();
}

bool AnswerReading::Step()
{
    fw::Yield();
    if (m_sincePump.hasExpired(kPumpIntervalMs)) {
        fw::DoEvents(-1, fw::UserInput::Deferred);
        m_sincePump.restart();
    }
    return m_requests == m_request;
}
