#include "SuggestionWorker.h"

namespace platform {
namespace {

template<typename... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};

} // namespace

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
    for (Request &request : abandoned) {
        std::visit(Overloaded{
                       [](SuggestRequest &r) { r.answer.set_value({}); },
                       [](PreloadRequest &) {},
                   },
                   request);
    }
    m_thread.join();
}

std::future<std::vector<std::string>> SuggestionWorker::Suggest(
    std::vector<std::string> dictionaryNames, std::string utf8Word)
{
    SuggestRequest request{std::move(dictionaryNames), std::move(utf8Word), {}};
    auto answer = request.answer.get_future();
    enqueue(std::move(request));
    return answer;
}

void SuggestionWorker::Preload(std::vector<std::string> dictionaryNames)
{
    enqueue(PreloadRequest{std::move(dictionaryNames)});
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
        std::visit([this](auto &r) { handle(r); }, request);
    }
}

void SuggestionWorker::handle(SuggestRequest &request)
{
    try {
        request.answer.set_value(m_dictionaries.Suggest(request.dictionaryNames, request.word));
    } catch (const std::exception &) {
        request.answer.set_value({});
    }
}

void SuggestionWorker::handle(PreloadRequest &request)
{
    m_dictionaries.Get(request.dictionaryNames);
}

} // namespace platform
