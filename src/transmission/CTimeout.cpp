/*
 * Drives the seconds counter that MFtpSupport holds: StartTimer arms a one-second timer that calls
 * MFtpSupport::ContarSegundos, and Timeout compares the counter with TimeoutValue.
 */
#include "transmission/CTimeout.h"

#include "platform/Eventos.h"
#include "transmission/MFtpSupport.h"

CTimeout::~CTimeout() { StopTimer(); }

void CTimeout::StartTimer() {
    // An earlier timer of this object is killed first, so it does not keep counting into the
    // shared counter.
    if (m_IdTemporizador > 0) platform::KillTimer(m_IdTemporizador);
    MFtpSupport::ContadorSegundos() = 0;
    m_IdTemporizador = platform::SetTimer(1000, MFtpSupport::ContarSegundos);
}

void CTimeout::StopTimer() {
    MFtpSupport::ContadorSegundos() = 0;
    platform::KillTimer(m_IdTemporizador);
}

bool CTimeout::Timeout() {
    // The test is strictly greater, so with TimeoutValue 20 it turns true on the 21st count.
    if (MFtpSupport::ContadorSegundos() > m_TimeoutValue) {
        StopTimer();
        return true;
    }
    return false;
}

void CTimeout::Reset() { MFtpSupport::ContadorSegundos() = 0; }
