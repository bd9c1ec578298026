/*
 * Construction records whether the variable existed and its text, Define and Remove change it
 * through setenv and unsetenv, and the destructor writes the recorded text back or unsets the
 * variable. Copying is deleted so no copy restores the variable a second time.
 */
#pragma once
// Sets or removes an environment variable for one test and puts the old value back.

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <optional>
#include <string>

class VariavelAmbiente {
public:
    explicit VariavelAmbiente(std::string nome) : nome_(std::move(nome))
    {
        // getenv gives null for an absent variable, which leaves anterior_ empty so the destructor
        // unsets rather than sets.
        if (const char* valor = std::getenv(nome_.c_str()))
            anterior_ = valor;
    }
    ~VariavelAmbiente()
    {
        if (anterior_)
            setenv(nome_.c_str(), anterior_->c_str(), 1);
        else
            unsetenv(nome_.c_str());
    }
    VariavelAmbiente(const VariavelAmbiente&) = delete;
    VariavelAmbiente& operator=(const VariavelAmbiente&) = delete;

    void Define(const QString& valor) { setenv(nome_.c_str(), valor.toLocal8Bit().constData(), 1); }
    void Remove() { unsetenv(nome_.c_str()); }

private:
    std::string nome_;
    std::optional<std::string> anterior_;
};
