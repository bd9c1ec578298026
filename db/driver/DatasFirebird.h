#pragma once
// Firebird's date and time encodings: ISC_DATE counts days from 17 November 1858, ISC_TIME
// counts ten-thousandths of a second from midnight.

#include <QDate>
#include <QTime>
#include <ctime>
#include <ibase.h>

inline QDate EpocaFirebird() { return QDate(1858, 11, 17); }

inline QDate DataDeFirebird(ISC_DATE dias) { return EpocaFirebird().addDays(dias); }

inline ISC_DATE DataParaFirebird(const QDate& data)
{
    return static_cast<ISC_DATE>(EpocaFirebird().daysTo(data));
}

inline QTime HoraDeFirebird(ISC_TIME fracoes)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(fracoes / 10));
}

inline ISC_TIME HoraParaFirebird(const QTime& hora)
{
    return static_cast<ISC_TIME>(hora.msecsSinceStartOfDay()) * 10;
}
