#pragma once

#include "AppInstance.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace host {

class RunLock;

// The freedesktop application interface on the session bus; a later launch calls its Activate.
class ApplicationObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    std::function<void()> activate;
    bool pending = false;

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    void request();
};

// The instance as the well-known name of the application id on the session bus (the bus frees
// the name of a process that ends, however it ends), with org.freedesktop.Application on the
// id's object path. Without a session bus, an flock on a file in the runtime folder (the kernel
// drops it when the holder ends), and a later launch can only be told that one runs.
class SessionInstance final : public AppInstance {
public:
    // `lockPath` empty: the default file, beside the scheduled-run lock.
    explicit SessionInstance(const QString& applicationId, QByteArray lockPath = {});
    ~SessionInstance() override;
    SessionInstance(const SessionInstance&) = delete;
    SessionInstance& operator=(const SessionInstance&) = delete;

    Claim claim() override;
    void onActivate(std::function<void()> activate) override;

    // /io/github/example/App for io.github.example.App.
    static QString objectPath(const QString& applicationId);

    // How long a later launch waits for the running instance to answer before it takes the name
    // over: an instance that is stopped or hung must not keep the user out, while one that is
    // still starting (it answers once its window is loaded) must not be taken for one.
    static constexpr int answerTimeoutMs = 15000;

private:
    Claim claimLock();

    QString m_id;
    QByteArray m_lockPath;
    std::unique_ptr<ApplicationObject> m_object;
    std::unique_ptr<RunLock> m_lock;
    bool m_registered = false;
};

} // namespace host
