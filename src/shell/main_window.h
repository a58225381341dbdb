// The main window of the estimate program: an MDI frame.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace nm {

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

}  // namespace nm
