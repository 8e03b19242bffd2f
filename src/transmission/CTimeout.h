// Seconds of silence in a wait of the socket FTP client, counted by a one-second timer
// into the counter that every CTimeout shares (MFtpSupport).
#pragma once

#include <cstdint>

class CTimeout {
public:
    CTimeout() = default;
    ~CTimeout();
    CTimeout(const CTimeout&) = delete;
    CTimeout& operator=(const CTimeout&) = delete;

    // Starts counting from 0 with a new timer (the one running, if any, is stopped).
    void StartTimer();
    // Stops the timer and sets the count to 0.
    void StopTimer();
    int16_t TimeoutValue() const { return m_TimeoutValue; }
    void SetTimeoutValue(int16_t valor) { m_TimeoutValue = valor; }
    // True once more seconds than TimeoutValue have been counted; that reading also stops
    // the timer.
    bool Timeout();
    // Sets the count to 0 without stopping the timer.
    void Reset();

private:
    int m_IdTemporizador = 0;
    int16_t m_TimeoutValue = 0;
};
