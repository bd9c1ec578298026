#pragma once
// A navigation bar of stacked groups, each a caption over a body that holds buttons; one group
// is open at a time, and a click on a closed group's caption opens it and closes the others.

#include <QColor>
#include <QFrame>
#include <QList>

class QPushButton;
class QVBoxLayout;

class TGrupoBarra : public QWidget {
    Q_OBJECT
public:
    TGrupoBarra(const QString& legenda, int alturaCorpo, const QColor& corCorpo,
                QWidget* parent = nullptr);

    QPushButton* Cabecalho() const { return cabecalho_; }
    // The body on which the group's buttons are placed at fixed positions.
    QWidget* Corpo() const { return corpo_; }
    bool Aberto() const;
    void DefineAberto(bool aberto);
    // A group that cannot be closed stays open when its caption is clicked.
    bool PodeFechar = true;

signals:
    void CabecalhoClicado(TGrupoBarra* grupo);

private:
    QPushButton* cabecalho_;
    QWidget* corpo_;
};

class TBarraGrupos : public QFrame {
    Q_OBJECT
public:
    TBarraGrupos(const QColor& cor, QWidget* parent = nullptr);

    // The group is added below the others, open when it is the first.
    TGrupoBarra* AdicionaGrupo(const QString& legenda, int alturaCorpo, const QColor& corCorpo);
    const QList<TGrupoBarra*>& Grupos() const { return grupos_; }

private:
    void Alterna(TGrupoBarra* grupo);

    QVBoxLayout* layout_;
    QList<TGrupoBarra*> grupos_;
};
