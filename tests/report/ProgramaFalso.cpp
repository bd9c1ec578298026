/*
 * Puts a shell script under a program's name in its own temporary folder and that folder at the
 * head of PATH, or drops from PATH every folder that holds a file of that name; each destructor
 * puts back the PATH saved on construction.
 */
#include "tests/report/ProgramaFalso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

ProgramaFalso::ProgramaFalso(const QString& nome, const QString& script) : pathAnterior_(qgetenv("PATH"))
{
    QFile arquivo(pasta_.filePath(nome));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write("#!/bin/sh\n" + script.toUtf8() + '\n') < 0)
        throw std::runtime_error("cannot write the stand-in program");
    arquivo.close();
    arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A lookup by name searches PATH from the left, so the script's folder, found first, hides any
    // program of the same name further on.
    qputenv("PATH", QDir::toNativeSeparators(pasta_.path()).toLocal8Bit() + ':' + pathAnterior_);
}

ProgramaFalso::~ProgramaFalso() { qputenv("PATH", pathAnterior_); }

ProgramaAusente::ProgramaAusente(const QString& nome) : pathAnterior_(qgetenv("PATH"))
{
    QStringList pastas;
    for (const QString& pasta : QString::fromLocal8Bit(pathAnterior_).split(u':'))
        if (!QFileInfo::exists(QDir(pasta).filePath(nome)))
            pastas << pasta;
    qputenv("PATH", pastas.join(u':').toLocal8Bit());
}

ProgramaAusente::~ProgramaAusente() { qputenv("PATH", pathAnterior_); }
