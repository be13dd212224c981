// The models folder as one thing to every Harbell window of the user: what
// writes into it or into config.json (a download run, Delete, Start, Apply,
// each write of config.json) holds this lock shared, and the folder move holds
// it alone from its checks to the service's restart, so that to the other
// windows the move is one step. It is a file beside the service's start lock,
// outside the folder that moves; the kernel releases it when its holder ends,
// so a killed window leaves none behind. Within one process the move's lock
// covers what the moving window itself writes.
#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <vector>

class ModelsFolderLock
{
public:
    enum class Refusal { None, Moving, Downloading, CutOff };

    // Holds nothing.
    ModelsFolderLock() = default;
    ModelsFolderLock(ModelsFolderLock&& other) noexcept;
    ModelsFolderLock& operator=(ModelsFolderLock&& other) noexcept;
    ~ModelsFolderLock();

    // For a write: refused only while another program's move holds the folder,
    // or a move that was cut short waits to be ended (CutOff). Never waits,
    // unless `wait`, which holds the thread until that move is over: only for
    // when no window is left to keep usable.
    static ModelsFolderLock shared(bool wait = false);
    // For the move of `root`: refused while another program writes into the
    // folder or holds a download's part in it, or moves it. The parts below
    // `root` are held too, so that none is taken up while the files move.
    static ModelsFolderLock exclusive(const QString& root);
    // Another program's move holds the folder now.
    static bool moving_elsewhere();
    // This program's move holds it.
    static bool moving_here();

    bool refused() const { return refusal != Refusal::None; }
    bool cut_off() const { return refusal == Refusal::CutOff; }
    // Why it was refused, in the window's language.
    QString reason() const;
    static QString moving_text();
    static QString cut_off_text();

private:
    enum class Hold { Nothing, Shared, Exclusive };

    void release();

    Hold hold = Hold::Nothing;
    Refusal refusal = Refusal::None;
    std::vector<std::unique_ptr<QFile>> parts;
};
