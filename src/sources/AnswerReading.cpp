#include "AnswerReading.h"

namespace {

constexpr std::chrono::milliseconds kPumpInterval(10);

} // namespace

AnswerReading::AnswerReading()
    : m_requests(nullptr)
    , m_request(0)
    , m_pace(kPumpInterval, fw::UserInput::Deferred)
{
}

AnswerReading::AnswerReading(const quint64 &requests)
    : m_requests(&requests)
    , m_request(requests)
    , m_pace(kPumpInterval, fw::UserInput::Deferred)
{
}

bool AnswerReading::Step()
{
    return m_pace.Step() && !Abandoned();
}

bool AnswerReading::Abandoned() const
{
    return m_requests && *m_requests != m_request;
}
