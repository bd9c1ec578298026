// The driver module's entry point: the program loads "dbxfb.dll" from its folder and asks it
// for the driver through "getSQLDriverINTERBASE".

#include "db/DriverSql.h"
#include "db/driver/BibliotecaCliente.h"
#include "db/driver/ConexaoFirebird.h"
#include "db/driver/OpcoesConexao.h"

namespace {

class DriverFirebird : public DriverSql {
public:
    std::unique_ptr<ConexaoDriver> Conecta(const QString& bibliotecaCliente,
                                           const ListaParametros& parametros) override
    {
        const OpcoesConexao opcoes = OpcoesConexao::De(parametros);
        return std::make_unique<ConexaoFirebird>(CarregaClienteFirebird(bibliotecaCliente), opcoes);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) DriverSql* getSQLDriverINTERBASE()
{
    static DriverFirebird driver;
    return &driver;
}
