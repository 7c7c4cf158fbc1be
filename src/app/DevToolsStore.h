#pragma once

#include "DeveloperTool.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <memory>

// Developer-tool state for the developer tools screen, which owns one store per visit. Lives
// on the main thread; the shell commands run off it and their results come back here. Nothing
// is persisted.
class DevToolsStore : public QObject {
    Q_OBJECT
    // The four tools in catalogue order: rawValue, title, icon, accent [r, g, b], isAutomated,
    // summary, caution, checkCommand, cleanCommand, manualCommand, and asksFirst (the window
    // confirms the cleanup before running it).
    Q_PROPERTY(QVariantList tools READ tools CONSTANT)
    // Incremented on every change of the states; read state() again when it changes.
    Q_PROPERTY(int revision READ revision NOTIFY statesChanged)

public:
    explicit DevToolsStore(QObject* parent = nullptr);

    // Published state: an entry per tool written at least once.
    const std::map<DeveloperTool, ToolState>& states() const { return m_states; }
    // The tool's record, or a fresh one when it has none.
    ToolState state(DeveloperTool tool) const;
    int revision() const { return m_revision; }
    QVariantList tools() const;

    // Each starts at once and returns a future that finishes after the store took the result
    // in (cancelled if the store is destroyed first).
    // Probes docker, then Homebrew, one after the other.
    QFuture<void> refreshInstallStatusAsync();
    // Runs the tool's inspection (time limit 120 s); nothing for a tool that is not automated.
    QFuture<void> check(DeveloperTool tool);
    // Runs the tool's cleanup (time limit 30 min); nothing for a tool that is not automated.
    QFuture<void> clean(DeveloperTool tool);

    // The interface's side. Tools are named by raw value; an unknown name changes nothing.
    // {status, statusText, output, lastReclaimable: null or text, estimate: the reclaimable
    // space as shown ("" when none), error: null or text}
    Q_INVOKABLE QVariantMap state(const QString& tool) const;
    Q_INVOKABLE void refreshInstallStatus();
    Q_INVOKABLE void check(const QString& tool);
    Q_INVOKABLE void clean(const QString& tool);

signals:
    void statesChanged();

private:
    enum class Action { check, clean };
    QFuture<void> runCommand(DeveloperTool tool, Action action);
    void probeFrom(size_t index, std::shared_ptr<QPromise<void>> done);
    // Calls onResult with the future's result on this store's thread, unless the store is
    // gone by then.
    template <typename T, typename F> void whenFinished(const QFuture<T>& future, F onResult);
    void store(DeveloperTool tool, const ToolState& state);

    std::map<DeveloperTool, ToolState> m_states;
    int m_revision = 0;
};
