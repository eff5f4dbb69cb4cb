#pragma once
// Drives modal dialogs from a test: each step runs once a new modal window is active, with that window.
// Steps may open further modal windows (a message box over an editor); the next step then gets that one.

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TModalSteps {
public:
    using TStep = std::function<void(QWidget* modal)>;

    // Create before the code that opens the first modal window.
    explicit TModalSteps(std::vector<TStep> steps) : FState(std::make_shared<TState>()) {
        FState->Steps = std::move(steps);
        Poll(FState, nullptr);
    }
    ~TModalSteps() { FState->Steps.clear(); }

    int Done() const { return FState->Done; }

private:
    struct TState {
        std::vector<TStep> Steps;
        int Done = 0;
    };
    std::shared_ptr<TState> FState;

    // A fresh single-shot timer each time, so polling goes on inside nested event loops.
    static void Poll(std::shared_ptr<TState> state, QPointer<QWidget> previous) {
        QTimer::singleShot(10, [state, previous] {
            if (state->Done >= int(state->Steps.size())) return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == previous || !modal->isVisible()) {
                Poll(state, previous);
                return;
            }
            TStep step = state->Steps[size_t(state->Done++)];
            Poll(state, modal);
            step(modal);
        });
    }
};
