#include "SuggestionWorker.h"

namespace platform {

SuggestionWorker::SuggestionWorker(std::string folder)
    : m_dictionaries(std::move(folder))
    , m_thread([this] { run(); })
{
}

SuggestionWorker::~SuggestionWorker()
{
    std::deque<Request> abandoned;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        abandoned.swap(m_requests);
    }
    m_wake.notify_all();
    for (Request &request : abandoned)
        request.answer.set_value({});
    m_thread.join();
}

std::future<std::vector<std::string>> SuggestionWorker::Suggest(
    std::vector<std::string> dictionaryNames, std::string utf8Word)
{
    Request request{std::move(dictionaryNames), std::move(utf8Word), false, {}};
    auto answer = request.answer.get_future();
    enqueue(std::move(request));
    return answer;
}

void SuggestionWorker::Preload(std::vector<std::string> dictionaryNames)
{
    enqueue(Request{std::move(dictionaryNames), {}, true, {}});
}

void SuggestionWorker::enqueue(Request request)
{
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_one();
}

void SuggestionWorker::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
            if (m_stopping)
                return;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        if (request.preloadOnly) {
            m_dictionaries.Get(request.dictionaryNames);
            continue;
        }
        try {
            request.answer.set_value(m_dictionaries.Suggest(request.dictionaryNames, request.word));
        } catch (const std::exception &) {
            request.answer.set_value({});
        }
    }
}

} // namespace platform
