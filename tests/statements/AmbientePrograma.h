#pragma once
// The program's surroundings for window tests: a temporary program folder holding the driver
// module and a TAVO.INI of a local set-up, a fiscal-year database built for the test under
// it, and the data module and image module created over them as start-up creates them.
//
//   AmbientePrograma ambiente;                     // empty tables
//   ambiente.Base().Grava(LoteInsercao().Adiciona(...));
//   ambiente.Conecta();                            // Tdm and TDMImg; dm and DMImg set

#include "tests/support/PastaTemporaria.h"
#include "tools/BaseExercicio.h"

#include <memory>
#include <optional>

class Tdm;
class TDMImg;

class AmbientePrograma {
public:
    explicit AmbientePrograma(int ano = 2013,
                              BaseExercicio::Cadastros cadastros = BaseExercicio::Cadastros::ComChaves);
    ~AmbientePrograma();

    const BaseExercicio& Base() const { return *base_; }
    const PastaTemporaria& Pasta() const { return pasta_; }

    // Creates the data module (connecting the database) and the image module. Call it after
    // the database is filled: the embedded engine lets one process at a time open the file.
    void Conecta();
    // Closes the data module (and the image module), so that another process may open the file.
    void Desconecta();

    // From now on the program reaches the database through the Firebird server `host`
    // ("127.0.0.1/port"), which is let into the file: the configuration names the server in
    // front of the database root.
    void ServidoPor(const QString& host);

    // The application role loses `privilegio` ("SELECT", "UPDATE"...) on `tabela`. Call it while
    // the data module is not connected.
    void Revoga(const QString& privilegio, const QString& tabela) const;

private:
    PastaTemporaria pasta_;
    std::optional<BaseExercicio> base_;
    std::unique_ptr<Tdm> modulo_;
    std::unique_ptr<TDMImg> imagens_;
};

// The body's record of the tests' fiscal year.
Cliente ClienteTeste(int ano = 2013);
