#pragma once
// The built-in printer set-up and print dialogs, as windows of their own so
// that tests can fill them in without showing them.

#include "Printer.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// Printer, paper, orientation and copies. Choosing a printer shows the paper
// and orientation it starts with; OK puts the choices into the printer.
class TPrinterSetupForm : public QDialog
{
public:
    explicit TPrinterSetupForm(TPrinter &printer, QWidget *parent = nullptr);

    QComboBox *PrinterBox;
    QComboBox *PaperBox;
    QComboBox *OrientationBox; // Portrait, Landscape
    QSpinBox *CopiesBox;

    QPageSize ChosenPaper() const;
    void Apply();

private:
    void ShowDefaults(int index);
    void SelectPaper(const QPageSize &size);

    TPrinter &m_printer;
    std::vector<QPageSize> m_papers; // one for each item of PaperBox
};

// Copies, collation and the pages for the printer the document was laid out
// for, which it names and does not let change; a "PDF file" printer also
// asks for the file to write.
class TPrintForm : public QDialog
{
public:
    TPrintForm(const TPrinterSetup &printer, const TPrintRequest &request, QWidget *parent = nullptr);

    QLabel *PrinterLabel;
    QSpinBox *CopiesBox;
    QCheckBox *CollateBox;
    QRadioButton *AllPages;
    QRadioButton *PageRange;
    QSpinBox *FromBox;
    QSpinBox *ToBox;
    QLineEdit *FileEdit = nullptr;       // only for a PDF printer
    QToolButton *BrowseButton = nullptr; // only for a PDF printer

    // The request as the dialog stands.
    TPrintRequest Request() const;

private:
    void Browse();

    TPrintRequest m_request;
};
