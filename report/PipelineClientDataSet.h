#pragma once
// A pipeline over an in-memory client dataset, read in the dataset's index order among its
// visible rows. The dataset's own cursor follows the pipeline, so band handlers that read the
// dataset see the record being printed.

#include "report/PipelineDados.h"

#include <QHash>

class TClientDataSet;

class PipelineClientDataSet : public PipelineDados {
public:
    // What the pipeline does with the dataset when a run ends: the body's record is closed
    // (and opened again by the next run), other tables stay open.
    enum class AoTerminar { MantemAberto, Fecha };

    PipelineClientDataSet(QString nomeUsuario, TClientDataSet& tabela,
                          AoTerminar aoTerminar = AoTerminar::MantemAberto);

    void IniciaExecucao() override;
    void TerminaExecucao() override;
    int NumeroRegistros() const override;
    void VaiPara(int indice) override;
    Value Valor(const QString& campo) override;

    TClientDataSet& Tabela() const { return tabela_; }

private:
    TClientDataSet& tabela_;
    AoTerminar aoTerminar_;
    int atual_ = 0;
    QHash<QString, int> indices_;   // field name as asked -> field position
};
