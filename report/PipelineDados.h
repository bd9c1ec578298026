#pragma once
// A report's view of a table: records in a fixed order, one of them current. The engine moves
// a body's pipeline record by record; pipelines that no body traverses stay on their first
// record, which is what a page header prints.

#include "dataset/Value.h"

#include <QString>

class PipelineDados {
public:
    explicit PipelineDados(QString nomeUsuario) : nomeUsuario_(std::move(nomeUsuario)) {}
    virtual ~PipelineDados() = default;
    PipelineDados(const PipelineDados&) = delete;
    PipelineDados& operator=(const PipelineDados&) = delete;

    const QString& NomeUsuario() const { return nomeUsuario_; }

    // A report run starts: the data is made ready and the first record becomes current.
    virtual void IniciaExecucao() = 0;
    // The run is over (also when it failed).
    virtual void TerminaExecucao() {}

    virtual int NumeroRegistros() const = 0;
    // Makes the record at `indice` (0-based, in the pipeline's order) current.
    virtual void VaiPara(int indice) = 0;
    // The value of a field of the current record (names compared without regard to case);
    // raises ErroDataSet for a field the pipeline does not have.
    virtual Value Valor(const QString& campo) = 0;

private:
    QString nomeUsuario_;
};
