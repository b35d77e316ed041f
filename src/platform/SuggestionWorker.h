#pragma once

#include "DictionarySet.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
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
    // Answers requests still queued with no suggestions, then waits for the
    // one under way.
    ~SuggestionWorker();

    SuggestionWorker(const SuggestionWorker &) = delete;
    SuggestionWorker &operator=(const SuggestionWorker &) = delete;

    std::future<std::vector<std::string>> Suggest(std::vector<std::string> dictionaryNames,
                                                  std::string utf8Word);
    // Loads the dictionaries ahead of the first request.
    void Preload(std::vector<std::string> dictionaryNames);

private:
    struct Request
    {
        std::vector<std::string> dictionaryNames;
        std::string word;
        bool preloadOnly = false;
        std::promise<std::vector<std::string>> answer;
    };

    void enqueue(Request request);
    void run();

    DictionarySet m_dictionaries; // touched by the worker thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace platform
