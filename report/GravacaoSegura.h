#pragma once
// A file written whole or not at all. The bytes go to a temporary file beside the target (same
// folder, so putting it in place is a rename that never crosses a filesystem); the target is
// replaced only after every write, the flush to disk and the close succeeded. Until then an
// earlier file of that name stays as it was, and a write never confirmed (an exception on the
// way, a writer that failed) leaves nothing behind: the destructor removes the temporary file.
//
// What a caller does:
//  - writes through Dispositivo() (open for writing), or hands CaminhoTemporario() to a writer
//    that takes a path (QPdfWriter, libxlsxwriter...); either way it checks the writer's own
//    outcome and raises Falha() when it failed: only the writer knows whether its file is whole;
//  - calls Confirma() after the last byte; nothing reaches the target without it.
// Every failure raises Erro naming the target and the reason (disk full, no permission...).

#include "platform/Erro.h"

#include <QString>
#include <memory>
#include <vector>

class QIODevice;
class DescritorGravacao;

class GravacaoSegura {
public:
    // Creates the temporary file; raises Erro when the folder cannot take it.
    explicit GravacaoSegura(QString alvo);
    ~GravacaoSegura();
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    const QString& Alvo() const { return alvo_; }
    QIODevice& Dispositivo();
    QString CaminhoTemporario() const { return temporario_; }

    // Flushes, syncs and closes the temporary file, then puts it in the target's place.
    void Confirma();

    // The error to raise when the writer reports a failure: for the reason of the device's
    // write that failed, if one did, else the system's error `codigo` (errno) when the writer
    // leaves one.
    Erro Falha(int codigo = 0) const;

private:
    friend class GravacaoConjunta;
    void Conclui();     // every byte on disk and the file closed, or Erro
    void Substitui();   // the rename over the target

    QString alvo_;
    QString temporario_;
    std::unique_ptr<DescritorGravacao> arquivo_;
    bool confirmada_ = false;
};

// Files that stand or fall together (one file per page): no target is replaced before every
// file of the set is completely written and closed; unconfirmed, none is.
class GravacaoConjunta {
public:
    // A new file of the set; its writes follow GravacaoSegura's rules, but only this set's
    // Confirma puts it in place. The files are written one after the other: asking for the
    // next one closes the one before (so a set of many pages holds one file open at a time).
    GravacaoSegura& Arquivo(const QString& alvo);
    void Confirma();

private:
    std::vector<std::unique_ptr<GravacaoSegura>> arquivos_;
};
