#pragma once
// The statement menu: the list of the four statements, from which a click (or Enter or Space
// on the selected row) opens that statement's window modally, and a link to the audit
// court's spreadsheet of the same statements. It lives as a maximized child of the main
// window and frees itself when closed.

#include <QUrl>
#include <QWidget>

class QDialog;
class QToolButton;
class QTreeWidget;
class TRotuloLink;

class TFrmMenuAnexos : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMenuAnexos(QWidget* parent = nullptr);
    ~TFrmMenuAnexos() override;   // clears FrmMenuAnexos when it refers to this menu

    static const QUrl& EnderecoPlanilha();

    // Ticks the selected row and opens its statement window modally, creating it unless a
    // window of its name exists; frees it when the user leaves it.
    void ListView1Click();
    // The link's own click.
    void spHelpClick();

    QTreeWidget* ListView1;
    QToolButton* spHelp;
    TRotuloLink* RzURLLabel1;

protected:
    // Enter and Space on the list.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

extern TFrmMenuAnexos* FrmMenuAnexos;
