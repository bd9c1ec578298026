#pragma once
// A date field that is either empty or holds a calendar date: typed as dd/MM/yyyy (also
// d/M/yyyy or ddMMyyyy) or picked from a calendar that drops down from its button or Alt+Down.
// A typed text that is no date stays as typed, never replaced in silence: the window that
// reads the field refuses it (RecusaTextoInvalido) and the user corrects it.

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <QCalendarWidget>
class QKeyEvent;
class QLineEdit;
class QToolButton;

class TEditDataNula : public QWidget {
    Q_OBJECT
public:
    explicit TEditDataNula(QWidget* parent = nullptr);

    // The date the field holds; an invalid date when it is empty or its text is not a date.
    QDate Data() const;
    bool Vazia() const;
    // Whether the field holds a text that is no calendar date ("31/02/2013", "00/00/0000").
    bool TextoInvalido() const;
    // An invalid date empties the field.
    void DefineData(const QDate& data);
    // The text as the field displays it.
    QString Texto() const;

    // The calendar while it is dropped down, otherwise nullptr.
    QCalendarWidget* Calendario() const { return calendario_; }
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Botao() const { return botao_; }

    static QString FormatoData();
    // Whether a key drops the calendar down: Alt+Down.
    static bool AbreCalendarioCom(const QKeyEvent& tecla);

signals:
    void DataAlterada(const QDate& data);

protected:
    // Alt+Down in the line edit.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AbreCalendario();
    void EscolheDoCalendario(const QDate& data);
    void NormalizaTexto();

    QLineEdit* edit_;
    QToolButton* botao_;
    QPointer<QCalendarWidget> calendario_;
    QDate ultimaData_;
};

// When `campo` holds a text that is no date: tells the user, naming the field by `nome`, puts
// the focus on the field with its text selected and returns true. Otherwise returns false.
bool RecusaTextoInvalido(TEditDataNula& campo, const QString& nome);
