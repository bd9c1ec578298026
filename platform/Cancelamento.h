#pragma once
// How the database's work is ended when it must not go on: the user's cancel of a long work and
// the program's end follow the same course. The running statements are first asked to end,
// again and again, as the work may be between two of them; once asking has gone on for a
// quarter of a second without the work ending, their attachments are dropped, which ends them
// at once even on a server that no longer answers (and ends an attachment still being made).

#include <chrono>

class InsistenciaCancelamento {
public:
    // Time between two steps.
    static constexpr std::chrono::milliseconds Intervalo{100};

    // Plain functions, callable from any thread and repeatedly: `interrompe` asks the
    // statements to end, `abandona` drops their attachments.
    InsistenciaCancelamento(void (*interrompe)(), void (*abandona)()) : interrompe_(interrompe), abandona_(abandona) {}

    // One step of the course, which starts with the first one: asks, or drops once asking has
    // had its time. Call it again every Intervalo until the work has ended.
    void Insiste();

private:
    static constexpr std::chrono::milliseconds prazoPedido_{250};

    void (*interrompe_)();
    void (*abandona_)();
    bool iniciada_ = false;
    std::chrono::steady_clock::time_point inicio_;
};
