// Receiving an online answer: the heap that the HTTP client takes while an
// answer comes in, and the time from the request to the page event, beside
// two bare sockets reading the same bytes: one that reads what has arrived
// (the least a reader can take) and one that asks every read for room up to
// the client's size limit.
//
// The answers come from a server in the same process over 127.0.0.1, which
// keeps the connection open after each answer as a keep-alive server does.
// Its write buffer (once the answer) counts in every figure alike. Left out:
// the network beyond the machine, and the reading of the page's contents
// (bench/sources.cpp measures that).

#include "framework/HTTPSocket.h"
#include "support/HeapWatch.h"
#include "support/Measure.h"
#include "support/Program.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Answers every request with the same page, with Content-Length, and leaves
// the connection open.
class KeepAliveServer
{
public:
    explicit KeepAliveServer(qsizetype bodySize)
        : m_answer("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                   + QByteArray::number(bodySize) + "\r\n\r\n" + QByteArray(bodySize, 'w'))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { Accept(); });
    }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/perl/webwn?s=house").arg(m_server.serverPort()); }
    quint16 Port() const { return m_server.serverPort(); }
    qsizetype AnswerSize() const { return m_answer.size(); }
    // Hangs up on every connection so far.
    void Drop() { m_connections.clear(); }

private:
    void Accept()
    {
        while (QTcpSocket *const socket = m_server.nextPendingConnection()) {
            m_connections.emplace_back(socket);
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                if (received->contains("\r\n\r\n")) {
                    received->clear();
                    socket->write(m_answer);
                }
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_answer;
    std::vector<std::unique_ptr<QTcpSocket>> m_connections;
};

class PageClient : public fw::HTTPSocket
{
public:
    qsizetype received = -1;

protected:
    void PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content) override
    {
        received = content.size();
    }
    void Error(int) override { received = 0; }
};

template <typename Done>
void PumpUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Report(benchmark::State &state, const std::vector<double> &peaks, qint64 largest, const std::vector<double> &ms)
{
    state.counters["heap_peak_kib"] = bench::Percentile(peaks, 0.5);
    state.counters["largest_alloc_kib"] = double(largest) / 1024;
    state.counters["answer_ms_p50"] = bench::Percentile(ms, 0.5);
}

// The program's client, as the online clients use it.
void BM_HTTPClientAnswer(benchmark::State &state)
{
    KeepAliveServer server(state.range(0) * 1024);
    std::vector<double> peaks;
    std::vector<double> ms;
    qint64 largest = 0;
    for (auto _ : state) {
        PageClient client;
        const HeapWatch watch;
        QElapsedTimer clock;
        clock.start();
        client.Get(server.Url());
        PumpUntil([&] { return client.received >= 0; });
        ms.push_back(bench::MsSince(clock));
        peaks.push_back(double(watch.PeakGrowth()) / 1024);
        largest = std::max(largest, watch.LargestRequest());
        if (client.received != state.range(0) * 1024)
            state.SkipWithError("the answer did not arrive whole");
        state.PauseTiming();
        server.Drop();
        state.ResumeTiming();
    }
    Report(state, peaks, largest, ms);
}

// Bare sockets that read the same answer until all of its bytes are in.
void ReadWithBareSocket(benchmark::State &state, bool roomForTheLimit)
{
    KeepAliveServer server(state.range(0) * 1024);
    std::vector<double> peaks;
    std::vector<double> ms;
    qint64 largest = 0;
    for (auto _ : state) {
        QTcpSocket socket;
        socket.setReadBufferSize(64 * 1024);
        QByteArray answer;
        QObject::connect(&socket, &QTcpSocket::connected, [&] {
            socket.write("GET /perl/webwn?s=house HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
            const qint64 room = fw::HTTPSocket::MaximumAnswerSize + 1 - answer.size();
            answer += socket.read(roomForTheLimit ? room : std::min(room, socket.bytesAvailable()));
        });
        const HeapWatch watch;
        QElapsedTimer clock;
        clock.start();
        socket.connectToHost(QHostAddress::LocalHost, server.Port());
        PumpUntil([&] { return answer.size() >= server.AnswerSize(); });
        ms.push_back(bench::MsSince(clock));
        peaks.push_back(double(watch.PeakGrowth()) / 1024);
        largest = std::max(largest, watch.LargestRequest());
        state.PauseTiming();
        socket.abort();
        server.Drop();
        state.ResumeTiming();
    }
    Report(state, peaks, largest, ms);
}

void BM_BareSocketReadsWhatArrived(benchmark::State &state)
{
    ReadWithBareSocket(state, false);
}

void BM_BareSocketReadsWithRoomForTheLimit(benchmark::State &state)
{
    ReadWithBareSocket(state, true);
}

// Answers of 32 KiB (a lexical-database page is some tens of KiB), 256 KiB
// and 2 MiB.
void AnswerSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(32)->Arg(256)->Arg(2048)->Iterations(20)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_HTTPClientAnswer)->Apply(AnswerSizes);
BENCHMARK(BM_BareSocketReadsWhatArrived)->Apply(AnswerSizes);
BENCHMARK(BM_BareSocketReadsWithRoomForTheLimit)->Apply(AnswerSizes);

} // namespace

int main(int argc, char **argv)
{
    if (!HeapWatch::Available()) {
        std::fprintf(stderr, "The heap cannot be watched under the sanitizer's allocator.\n");
        return 1;
    }
    bench::UseOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
