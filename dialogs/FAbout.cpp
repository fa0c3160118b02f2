/*
 * Builds the about box from three fixed rows, sizes it to 340 × 126, and makes OK the default
 * button, which closes it as accepted.
 */
#include "dialogs/FAbout.h"

#include <QLabel>
#include <QPushButton>

// A global pointer that starts null; this file never sets it.
TfmAbout* fmAbout = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"ProductName", DialogControl::Label, 20, 20, 300, 22, nullptr, "Product Name : DSP Quavertone Editor"},
    {"Version", DialogControl::Label, 20, 50, 300, 22, nullptr, "Version : V1.0"},
    {"btnOK", DialogControl::Button, 132, 90, 75, 25, nullptr, "OK"},
};
}  // namespace

TfmAbout::TfmAbout(QWidget* owner) : ShellWindow(QStringLiteral("fmAbout"), owner)
{
    setWindowTitle(QStringLiteral("About"));
    BuildControls(kRows);
    SetClientSize(340, 126);
    // As the default button, OK is triggered by Enter anywhere in the box.
    auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfmAbout::btnOKClick);
}

void TfmAbout::FormShow()
{
    // Each showing rewrites the product line, replacing the row's initial text.
    if (auto* l = ControlAs<QLabel>(QStringLiteral("ProductName")))
        l->setText(QStringLiteral("Product Name : Dsp Quavertone Editor"));
}

void TfmAbout::btnOKClick()
{
    done(QDialog::Accepted);
    hide();
}
