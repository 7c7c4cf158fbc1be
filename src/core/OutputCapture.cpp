#include "OutputCapture.h"

#include "Formatting.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Lenient UTF-8: an invalid byte becomes U+FFFD, everything else decodes as it is.
QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool isContinuation(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

// How many bytes at the end of `data` form an incomplete UTF-8 character (0 when none).
qsizetype incompleteTail(QByteArrayView data)
{
    qsizetype start = data.size() - 1;
    while (start > 0 && data.size() - start < 4 && isContinuation(data[start]))
        --start;
    if (start < 0)
        return 0;
    const uchar lead = uchar(data[start]);
    const qsizetype needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const qsizetype present = data.size() - start;
    return present < needed ? present : 0;
}

} // namespace

OutputCapture::OutputCapture(qsizetype limit)
    : m_headLimit(std::max<qsizetype>(limit / 2, 0)),
      m_tailLimit(std::max<qsizetype>(limit - limit / 2, 1))
{
}

void OutputCapture::append(QByteArrayView chunk)
{
    m_total += chunk.size();
    if (m_head.size() < m_headLimit) {
        const qsizetype take = std::min(m_headLimit - m_head.size(), chunk.size());
        m_head.append(chunk.first(take));
        chunk = chunk.sliced(take);
        if (!m_head.isEmpty())
            m_beforeTail = m_head.back();
    }
    if (chunk.isEmpty())
        return;
    m_tail.append(chunk);
    // Trimming only once the tail is half again as long as it may be keeps the copying to about
    // two moves per byte read.
    if (m_tail.size() > m_tailLimit + m_tailLimit / 2) {
        const qsizetype drop = m_tail.size() - m_tailLimit;
        m_beforeTail = m_tail.at(drop - 1);
        m_tail.remove(0, drop);
    }
}

QString OutputCapture::text() const
{
    if (m_total <= m_headLimit + m_tailLimit)
        return decode(m_head + m_tail);

    // The head up to its last line break, else up to its last whole character.
    QByteArrayView head = m_head;
    if (const qsizetype nl = head.lastIndexOf('\n'); nl >= 0)
        head = head.first(nl + 1);
    else
        head.chop(incompleteTail(head));

    // The last m_tailLimit bytes from the start of a line, else from a character's first byte.
    QByteArrayView tail = m_tail;
    char before = m_beforeTail;
    if (tail.size() > m_tailLimit) {
        before = tail[tail.size() - m_tailLimit - 1];
        tail = tail.last(m_tailLimit);
    }
    if (before != '\n') {
        if (const qsizetype nl = tail.indexOf('\n'); nl >= 0) {
            tail = tail.sliced(nl + 1);
        } else {
            qsizetype skip = 0;
            while (skip < tail.size() && skip < 3 && isContinuation(tail[skip]))
                ++skip;
            tail = tail.sliced(skip);
        }
    }

    const std::int64_t leftOut = m_total - head.size() - tail.size();
    QString text = decode(head);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text + leftOutLine(leftOut) + QLatin1Char('\n') + decode(tail);
}

QString OutputCapture::leftOutLine(std::int64_t bytes)
{
    return QStringLiteral("[\u2026 ") + formatting::byteCount(bytes) +
           QStringLiteral(" of output left out \u2026]");
}
