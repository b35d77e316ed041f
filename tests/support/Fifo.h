#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO in place of a file. Code that opens it for reading would wait for a
// writer forever; after a while this opens the write end, writes `content`
// and closes it, so that such code ends (having read that content) and its
// test fails instead of hanging.
class Fifo
{
public:
    explicit Fifo(const QString &path, QByteArray content = {},
                  std::chrono::milliseconds patience = std::chrono::seconds(2))
        : m_path(QFile::encodeName(path))
        , m_created(::mkfifo(m_path.constData(), 0600) == 0)
        , m_releaser([this, patience, content = std::move(content)] {
            std::unique_lock lock(m_mutex);
            if (m_stop.wait_for(lock, patience, [this] { return m_done; }))
                return;
            const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
            if (fd < 0)
                return;
            if (!content.isEmpty() && ::write(fd, content.constData(), size_t(content.size())) < 0)
                perror("Fifo");
            ::close(fd);
        })
    {
    }

    ~Fifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_stop.notify_one();
        m_releaser.join();
    }

    bool Created() const { return m_created; }

private:
    const QByteArray m_path;
    const bool m_created;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_done = false;
    std::thread m_releaser; // last: it uses the members above
};
