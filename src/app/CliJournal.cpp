/*
 * Carries out two commands on recorded cleanups: restoring what one cleanup put in the trash, and
 * showing the history. Restoring picks one journal, lets PutBack::run work on it, saves it back to
 * the archive and only then prints, so that a failed save can still be told among the notes.
 * History only reads: it loads up to historyLength journals and turns them into text or JSON.
 * Notes gathered along the way go inside the object in a JSON report, and to standard error
 * otherwise.
 */
#include "Cli.h"

#include "CleanupWords.h"
#include "FileSystem.h"
#include "Formatting.h"
#include "JournalArchive.h"
#include "JournalFiles.h"
#include "PutBack.h"

#include <QLocale>

namespace cli {

namespace {

using formatting::byteCount;

// The journals the history shows.
constexpr qsizetype historyLength = 100;

QByteArray number(std::int64_t n)
{
    return QByteArray::number(qint64(n));
}

QByteArray jsonText(const QString& text)
{
    return jsonString(text.toUtf8());
}

// Notes go to standard error, one to a line, so that standard output holds the report alone.
void writeNotes(const Console& console, const QStringList& notes)
{
    for (const QString& note : notes)
        console.write(console.err, note + QLatin1Char('\n'));
}

QByteArray restoreJson(const PutBack::Result& r, const QStringList& notes)
{
    QByteArray items = "[";
    for (qsizetype i = 0; i < r.items.size(); ++i) {
        const PutBack::Result::Item& item = r.items[i];
        // The QByteArray around the literal is needed: the separator before it is a plain
        // character pointer, and two of those cannot be added. The path is already bytes and goes
        // to jsonString as it is, while the outcome and reason are QStrings and pass through
        // jsonText.
        items += (i > 0 ? ", " : "") + QByteArray("{\"path\": ") + jsonString(item.path) +
                 ", \"outcome\": " + jsonText(PutBack::outcomeName(item.outcome)) +
                 ", \"bytes\": " + number(item.bytes);
        // The key is left out when there is no reason, so a reader must treat it as optional.
        if (!item.reason.isEmpty())
            items += ", \"reason\": " + jsonText(item.reason);
        items += '}';
    }
    items += ']';
    return "{\"id\": " + jsonText(r.journalId) + ", \"putBackCount\": " + number(r.putBackCount) +
           ", \"putBackBytes\": " + number(r.putBackBytes) +
           ", \"alreadyBackCount\": " + number(r.alreadyBackCount) +
           ", \"noLongerInTrashCount\": " + number(r.goneCount) +
           ", \"deletedForGoodCount\": " + number(r.erasedCount) +
           ", \"leftInTrashCount\": " + number(r.leftCount) +
           ", \"leftInTrashBytes\": " + number(r.leftBytes) + ", \"items\": " + items +
           ", \"notes\": " + jsonList(notes) + "}\n";
}

// Builds two to four lines for one cleanup: a heading, its categories if it has some, what became
// of the items, and a restore command if something can still be put back.
QString historyText(const CleanupJournal& j)
{
    const CleanupJournal::Totals t = j.totals();
    // All three values go into one arg call, which fills the places in a single pass; with chained
    // calls, a percent sign and digit inside one value could be taken for a place of the next.
    QString head =
        QStringLiteral("%1  %2  %3")
            .arg(QLocale().toString(j.started.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")),
                 j.id, CleanupWords::origin(j.origin));
    // A journal still marked as running is shown as one that ended without finishing. A state
    // other than these two adds nothing to the heading.
    if (j.state == CleanupJournal::State::stopped)
        head += QStringLiteral(" (stopped)");
    else if (j.state == CleanupJournal::State::running)
        head += QStringLiteral(" (ended without finishing)");
    QStringList parts;
    // The moved part is written even when its count is zero, so the joined line is never blank.
    // The parts after it appear only for counts above zero.
    parts.append(QStringLiteral("moved %1 (%2)")
                     .arg(CleanupWords::items(t.movedCount), byteCount(t.movedBytes)));
    if (t.erasedCount > 0)
        parts.append(QStringLiteral("deleted for good %1 (%2)")
                         .arg(CleanupWords::items(t.erasedCount), byteCount(t.erasedBytes)));
    if (t.leftCount > 0)
        parts.append(QStringLiteral("left in place %1 (%2): %3")
                         .arg(CleanupWords::items(t.leftCount), byteCount(t.leftBytes),
                              t.reasons.join(QStringLiteral("; "))));
    if (t.goneCount > 0)
        parts.append(QStringLiteral("already gone %1").arg(CleanupWords::items(t.goneCount)));
    QString text = head + QLatin1Char('\n');
    if (!j.categories.isEmpty())
        text +=
            QStringLiteral("    ") + j.categories.join(QStringLiteral(", ")) + QLatin1Char('\n');
    text += QStringLiteral("    ") + parts.join(QStringLiteral(" • ")) + QLatin1Char('\n');
    // This tests what is still in the trash, not what was moved, so the hint goes once
    // inTrashCount falls to zero. canPutBack in historyJson uses the same test, and the two should
    // stay alike.
    if (t.inTrashCount > 0)
        text += QStringLiteral("    %1 (%2) may still be put back: dustoria restore %3\n")
                    .arg(CleanupWords::items(t.inTrashCount), byteCount(t.inTrashBytes), j.id);
    return text;
}

// Gives one bare object with no separator or line end; runHistory adds the commas between objects
// and closes the list.
QByteArray historyJson(const CleanupJournal& j)
{
    const CleanupJournal::Totals t = j.totals();
    // Times are written in UTC, so 03:00 at +02:00 comes out as 01:00 with a Z, whereas
    // historyText shows local time. A time that is not set, such as the end of a cleanup that
    // never recorded one, becomes null.
    const auto time = [](const QDateTime& when) {
        return when.isValid() ? jsonText(when.toUTC().toString(Qt::ISODate)) : QByteArray("null");
    };
    return "{\"id\": " + jsonText(j.id) + ", \"started\": " + time(j.started) +
           ", \"ended\": " + time(j.ended) +
           ", \"origin\": " + jsonText(CleanupJournal::originName(j.origin)) +
           ", \"state\": " + jsonText(CleanupJournal::stateName(j.state)) +
           ", \"categories\": " + jsonList(j.categories) +
           ", \"movedCount\": " + number(t.movedCount) +
           ", \"movedBytes\": " + number(t.movedBytes) +
           ", \"erasedCount\": " + number(t.erasedCount) +
           ", \"erasedBytes\": " + number(t.erasedBytes) +
           ", \"leftInPlaceCount\": " + number(t.leftCount) +
           ", \"leftInPlaceBytes\": " + number(t.leftBytes) +
           ", \"leftInPlaceReasons\": " + jsonList(t.reasons) +
           ", \"alreadyGoneCount\": " + number(t.goneCount) +
           ", \"inTrashCount\": " + number(t.inTrashCount) +
           ", \"inTrashBytes\": " + number(t.inTrashBytes) +
           ", \"canPutBack\": " + (t.inTrashCount > 0 ? "true" : "false") +
           ", \"diskFreeAfter\": " + (j.diskFreeAfter ? number(*j.diskFreeAfter) : "null") + '}';
}

} // namespace

// Returns 0 when all went well or nothing has been recorded for --last, 1 when the result is
// partial, and the status of badInput for an unknown id.
int runRestore(const Invocation& invocation, Console& console, const Services& services)
{
    const bool json = invocation.isSet(QStringLiteral("json"));
    QStringList notes;
    std::optional<CleanupJournal> journal;
    // With --last set, an id given as a word is not looked at.
    if (invocation.isSet(QStringLiteral("last"))) {
        JournalArchive::Loaded loaded = JournalArchive::load(services.journals, 1);
        notes = loaded.notes;
        if (!loaded.journals.isEmpty())
            journal = loaded.journals.first();
        // Having nothing to restore is no error here. The JSON answer still goes to standard
        // output, with the notes inside it but only some of the usual keys; the plain sentence
        // goes to standard error.
        if (!journal) {
            if (!json)
                writeNotes(console, notes);
            console.write(json ? console.out : console.err,
                          json ? QString::fromUtf8("{\"id\": null, \"putBackCount\": 0, "
                                                   "\"items\": [], \"notes\": " +
                                                   jsonList(notes) + "}\n")
                               : QStringLiteral("No cleanup has been recorded: nothing to put "
                                                "back.\n"));
            return 0;
        }
    } else {
        // value(0) gives an empty string when no word was given, where indexing would be out of
        // range.
        const QString id = invocation.words.value(0);
        journal = JournalArchive::find(services.journals, id, &notes);
        if (!journal) {
            // No JSON object follows on this path, so the notes go to standard error even with
            // --json.
            writeNotes(console, notes);
            return console.badInput(
                QStringLiteral("dustoria restore: no cleanup recorded with the id %1 (dustoria "
                               "history lists them)\n")
                    .arg(id));
        }
    }

    const PutBack::Result result = PutBack::run(services.access, *journal);
    // The journal is saved after the run, so its record can follow what was done. A failed save
    // becomes a note and leaves the exit status alone, since that depends on the items.
    if (const QString error = JournalArchive::save(services.journals, *journal); !error.isEmpty())
        notes.append(QStringLiteral("The cleanup's record could not be updated: ") + error);
    if (json) {
        console.write(console.out, QString::fromUtf8(restoreJson(result, notes)));
    } else {
        writeNotes(console, notes);
        QString out = PutBack::summary(result) + QLatin1Char('\n');
        // Each line goes through terminalPath before it is shown, as it may hold file names.
        for (const QString& line : result.lines)
            out += terminalPath(line.toUtf8()) + QLatin1Char('\n');
        console.write(console.out, out);
    }
    return result.partial() ? 1 : 0;
}

int runHistory(const Invocation& invocation, Console& console, const Services& services)
{
    const JournalArchive::Loaded loaded = JournalArchive::load(services.journals, historyLength);
    if (invocation.isSet(QStringLiteral("json"))) {
        QByteArray out = "{\"cleanups\": [";
        // With no journals the loop adds nothing and the list stays a valid empty one, so the JSON
        // form needs no case of its own for an empty history.
        for (qsizetype i = 0; i < loaded.journals.size(); ++i)
            out += (i > 0 ? ", " : "") + historyJson(loaded.journals[i]);
        out += "], \"notes\": " + jsonList(loaded.notes) + "}\n";
        console.write(console.out, QString::fromUtf8(out));
        return 0;
    }
    writeNotes(console, loaded.notes);
    if (loaded.journals.isEmpty()) {
        console.write(console.out, QStringLiteral("No cleanup has been recorded yet.\n"));
        return 0;
    }
    QString out;
    for (const CleanupJournal& journal : loaded.journals)
        out += historyText(journal);
    console.write(console.out, out);
    return 0;
}

} // namespace cli
