#pragma once
// The installation run's progress (template 322): a bar and a Cancel button.
// While it shows, it is the only window that takes input.
#include "projectview/installer/InstallProgress.h"

#include <QProgressDialog>

namespace tamrin {

class InstallProgressDialog final : public QProgressDialog, public InstallProgress {
    Q_OBJECT
public:
    explicit InstallProgressDialog(QWidget* parent);
    void setRange(int maximum) override { setMaximum(maximum); }
    void setValue(int value) override { QProgressDialog::setValue(value); }
    bool pump() override;
    void finish() override { hide(); }
};

} // namespace tamrin
