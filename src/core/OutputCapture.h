#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// One output stream of a command, collected within a bound while the command runs (reading
// goes on past it, so the command never stalls on a full pipe). Up to `limit` bytes are kept
// whole. Past that, the first and the last half of `limit` bytes are kept, each cut at a line break
// (else at a character boundary) and joined by a line that says how much was left out: tools
// print their summary last, so the end matters as much as the start. Bytes that are not
// UTF-8 become U+FFFD; the rest of the text stays readable.
class OutputCapture {
public:
    explicit OutputCapture(qsizetype limit);

    void append(QByteArrayView chunk);
    // The text as shown; may be called at any time.
    QString text() const;
    // Every byte appended so far, kept or not.
    std::int64_t totalBytes() const { return m_total; }

    // The line between the head and the tail: "[… 4.2 MB of output left out …]".
    static QString leftOutLine(std::int64_t bytes);

private:
    qsizetype m_headLimit;
    qsizetype m_tailLimit;
    QByteArray m_head; // the first m_headLimit bytes
    QByteArray m_tail; // bytes after the head, trimmed from the front once well past m_tailLimit
    // The byte just before m_tail's first byte ('\n' at the start: the tail starts a line).
    char m_beforeTail = '\n';
    std::int64_t m_total = 0;
};
