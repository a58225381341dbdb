// Test helpers: a scratch folder removed after the test, and a message
// recorder installed for the test's lifetime.
#pragma once

#include "platform/messages.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace nm::test {

class ScratchDir {
public:
    ScratchDir() : dir_(QDir::tempPath() + "/nmtest-XXXXXX") {}
    QString path() const { return dir_.path(); }
    // Path of a file inside, joined with "/".
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Installs a RecordingMessages for the scope and restores the default after.
class MessageRecorder : public RecordingMessages {
public:
    MessageRecorder() { setMessageService(this); }
    ~MessageRecorder() override { setMessageService(nullptr); }
};

}  // namespace nm::test
