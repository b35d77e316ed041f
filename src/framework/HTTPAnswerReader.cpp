#include "HTTPAnswerReader.h"

#include "Text.h"

#include <QRegularExpression>
#include <utility>

namespace fw {

namespace {

// Status and headers of a head that ends in its empty line; nullopt when it
// cannot be read as HTTP.
std::optional<HTTPAnswer> ParseHead(QByteArrayView head)
{
    qsizetype pos = 0;
    const auto nextLine = [&] {
        const qsizetype end = head.indexOf('\n', pos);
        QByteArrayView line = head.sliced(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        return line;
    };

    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d+\\.\\d+ +(\\d{3})( .*)?$"));
    const QRegularExpressionMatch status = statusLine.match(QString::fromLatin1(nextLine()));
    if (!status.hasMatch())
        return std::nullopt;

    HTTPAnswer answer;
    answer.status = status.captured(1).toInt();
    for (QByteArrayView line = nextLine(); !line.isEmpty(); line = nextLine()) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        answer.headers.append({QString::fromLatin1(line.first(colon)).trimmed(),
                               QString::fromLatin1(line.sliced(colon + 1)).trimmed()});
    }
    return answer;
}

} // namespace

HTTPAnswerReader::HTTPAnswerReader(qint64 sizeLimit)
    : m_sizeLimit(sizeLimit)
{
}

qint64 HTTPAnswerReader::Room() const
{
    return m_sizeLimit + 1 - m_bytes.size();
}

HTTPAnswerReader::Progress HTTPAnswerReader::Add(const QByteArray &bytes)
{
    // Grown as the answer comes: most answers are small, and reserving for
    // the largest one would cost that much for each of them.
    m_bytes += bytes;
    if (m_bodyStart < 0) {
        if (!FindHeadEnd())
            return m_bytes.size() > m_sizeLimit ? Progress::TooLarge : Progress::Incomplete;
        if (const Progress head = ReadHead(); head != Progress::Incomplete)
            return head;
    }
    return Check();
}

HTTPAnswerReader::Progress HTTPAnswerReader::End()
{
    const Progress progress = Check();
    if (progress != Progress::Incomplete)
        return progress;
    // A head without its end, or a body shorter than announced.
    if (m_bodyStart < 0 || m_contentLength)
        return Progress::Malformed;
    return Progress::Complete;
}

HTTPAnswer HTTPAnswerReader::Take()
{
    HTTPAnswer answer = std::exchange(m_head, {});
    // In place: the body may be most of the limit, and a copy would double it.
    QByteArray content = std::exchange(m_bytes, {});
    content.remove(0, m_bodyStart);
    if (m_contentLength)
        content.truncate(*m_contentLength);
    answer.content = std::move(content);
    m_scanned = 0;
    m_bodyStart = -1;
    m_contentLength.reset();
    return answer;
}

bool HTTPAnswerReader::FindHeadEnd()
{
    // The empty line: a line end followed by LF or CRLF. A line end at the
    // very end of the bytes so far is looked at again with the next ones.
    const qsizetype size = m_bytes.size();
    for (qsizetype i = m_bytes.indexOf('\n', m_scanned); i >= 0; i = m_bytes.indexOf('\n', i + 1)) {
        if (i + 1 < size && m_bytes.at(i + 1) == '\n') {
            m_bodyStart = i + 2;
            return true;
        }
        if (i + 2 < size && m_bytes.at(i + 1) == '\r' && m_bytes.at(i + 2) == '\n') {
            m_bodyStart = i + 3;
            return true;
        }
        if (i + 2 >= size && (i + 1 == size || m_bytes.at(i + 1) == '\r')) {
            m_scanned = i;
            return false;
        }
    }
    m_scanned = size;
    return false;
}

HTTPAnswerReader::Progress HTTPAnswerReader::ReadHead()
{
    std::optional<HTTPAnswer> head = ParseHead(QByteArrayView(m_bytes).first(m_bodyStart));
    if (!head)
        return Progress::Malformed;
    m_head = std::move(*head);

    for (const auto &[name, value] : std::as_const(m_head.headers)) {
        if (!Text::Equals(name, QStringLiteral("Content-Length")))
            continue;
        bool ok = false;
        const qlonglong length = value.toLongLong(&ok);
        if (!ok || length < 0)
            return Progress::Malformed;
        // Refused before its body comes: it could only end over the limit.
        if (length > m_sizeLimit - m_bodyStart)
            return Progress::TooLarge;
        m_contentLength = length;
        break;
    }
    return Progress::Incomplete;
}

HTTPAnswerReader::Progress HTTPAnswerReader::Check() const
{
    if (m_bodyStart >= 0 && m_contentLength && m_bytes.size() - m_bodyStart >= *m_contentLength)
        return Progress::Complete;
    return m_bytes.size() > m_sizeLimit ? Progress::TooLarge : Progress::Incomplete;
}

} // namespace fw
