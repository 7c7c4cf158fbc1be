#pragma once

#include "DeveloperTool.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <memory>

class ShellRunner;

// The shell the developer tools run in, as the interface hands it on: the tools screen makes its
// store per visit, in QML, and gives it this.
class ToolShell : public QObject {
    Q_OBJECT

public:
    // `runner` must outlive this object.
    explicit ToolShell(const ShellRunner& runner, QObject* parent = nullptr)
        : QObject(parent), m_runner(runner)
    {
    }
    const ShellRunner& runner() const { return m_runner; }

private:
    const ShellRunner& m_runner;
};

// Developer-tool state for the developer tools screen, which owns one store per visit. Lives
// on the main thread; the shell commands run off it and their results come back here. Nothing
// is persisted.
class DevToolsStore : public QObject {
    Q_OBJECT
    // The tools in catalogue order: rawValue, title, icon, accent [r, g, b], isAutomated,
    // summary, caution, checkCommand, cleanCommand, manualCommand, manualNote, asksFirst (the
    // window confirms the cleanup before running it) and onlyWhereInstalled (the card shows only
    // once the probe found the tool's program).
    Q_PROPERTY(QVariantList tools READ tools CONSTANT)
    // Every tool's state(), by raw value; changes whenever any of them does.
    Q_PROPERTY(QVariantMap toolStates READ toolStates NOTIFY statesChanged)
    // Where the commands run. Set once, before the first probe or run.
    Q_PROPERTY(ToolShell* shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)

public:
    // For the interface, which sets `shell`.
    explicit DevToolsStore(QObject* parent = nullptr);
    // `runner` must outlive the store.
    explicit DevToolsStore(const ShellRunner& runner, QObject* parent = nullptr);

    ToolShell* shell() const { return m_shell; }
    void setShell(ToolShell* shell);

    // Published state: an entry per tool written at least once.
    const std::map<DeveloperTool, ToolState>& states() const { return m_states; }
    // The tool's record, or a fresh one when it has none.
    ToolState state(DeveloperTool tool) const;
    QVariantList tools() const;

    // Each starts at once and returns a future that finishes after the store took the result
    // in (cancelled if the store is destroyed first).
    // Probes docker, then Homebrew, then the Linux tools (Flatpak, apt-get, journalctl), one
    // after the other.
    QFuture<void> refreshInstallStatusAsync();
    // Runs the tool's inspection (time limit 120 s); nothing for a tool that is not automated.
    QFuture<void> check(DeveloperTool tool);
    // Runs the tool's cleanup (time limit 30 min); nothing for a tool that is not automated.
    QFuture<void> clean(DeveloperTool tool);

    // The interface's side. Tools are named by raw value; an unknown name changes nothing.
    // {status, statusText, output, lastReclaimable: null or text, estimate: the reclaimable
    // space as shown ("" when none), error: null or text, removable: what the last check found
    // to remove}
    Q_INVOKABLE QVariantMap state(const QString& tool) const;
    QVariantMap toolStates() const;
    Q_INVOKABLE void refreshInstallStatus();
    Q_INVOKABLE void check(const QString& tool);
    Q_INVOKABLE void clean(const QString& tool);

signals:
    void statesChanged();
    void shellChanged();

private:
    enum class Action { check, clean };
    QFuture<void> runCommand(DeveloperTool tool, Action action);
    void probeFrom(size_t index, std::shared_ptr<QPromise<void>> done);
    void store(DeveloperTool tool, const ToolState& state);

    ToolShell* m_shell = nullptr;
    const ShellRunner* m_runner = nullptr;
    std::map<DeveloperTool, ToolState> m_states;
};
