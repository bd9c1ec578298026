#pragma once
// What every call into the Firebird client library goes through: the status object that
// turns a failure into an exception, the holder that releases an interface, and the text of
// the failure as ErroBancoDados carries it.

#include "db/DriverSql.h"

#include <QString>
#include <ctime>
#include <firebird/Interface.h>
#include <memory>

// One reference to a reference-counted Firebird interface, released with the holder.
struct LiberaFirebird {
    template <typename T>
    void operator()(T* interface) const { interface->release(); }
};
template <typename T>
using RefFirebird = std::unique_ptr<T, LiberaFirebird>;

// A status for one series of calls: a failing call throws Firebird::FbException. Calls take
// its address as their status argument.
class StatusFirebird : public Firebird::ThrowStatusWrapper {
public:
    explicit StatusFirebird(Firebird::IMaster* mestre) : ThrowStatusWrapper(mestre->getStatus()) {}
    ~StatusFirebird() { dispose(); }
    StatusFirebird(const StatusFirebird&) = delete;
    StatusFirebird& operator=(const StatusFirebird&) = delete;
};

// Firebird's own message for a failed call, its lines joined by "\n" as the client library
// formats them.
QString TextoErroFirebird(Firebird::IUtil* util, Firebird::IStatus* status);

// The error of a failed attachment to `banco`, its reason read from the status's error codes.
ErroConexao ErroDeConexao(Firebird::IUtil* util, Firebird::IStatus* status, const QString& banco);

// Whether a failed attachment only met lock files that another process of the shared mode had
// just made and not yet handed to the firebird group.
bool BloqueioAindaFechado(Firebird::IStatus* status);
