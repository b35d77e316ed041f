#pragma once

#include "DictionarySet.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

// Computes suggestions on a thread of its own, with dictionaries of its own
// (Hunspell objects must not be shared between threads), one request after
// the other. Hunspell takes up to a tenth of a second for a suggestion;
// the thread that asks stays free to run its event loop meanwhile.
class SuggestionWorker
{
public:
    explicit SuggestionWorker(std::string folder);
    // Answers requests still queued with no suggestions and no dictionary,
    // then waits for the one under way.
    ~SuggestionWorker();

    SuggestionWorker(const SuggestionWorker &) = delete;
    SuggestionWorker &operator=(const SuggestionWorker &) = delete;

    std::future<std::vector<std::string>> Suggest(std::vector<std::string> dictionaryNames,
                                                  std::string utf8Word);
    // Loads the dictionaries ahead of the first request; a request made
    // meanwhile is answered once they are in.
    void Preload(std::vector<std::string> dictionaryNames);

private:
    struct SuggestRequest
    {
        std::vector<std::string> dictionaryNames;
        std::string word;
        std::promise<std::vector<std::string>> answer;
    };
    struct PreloadRequest
    {
        std::vector<std::string> dictionaryNames;
    };
    using Request = std::variant<SuggestRequest, PreloadRequest>;

    void enqueue(Request request);
    void run();
    void handle(SuggestRequest &request);
    void handle(PreloadRequest &request);

    DictionarySet m_dictionaries; // touched by the worker thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace platform
