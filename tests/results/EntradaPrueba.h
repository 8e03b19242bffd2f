// Typing into the results screen of the small board, and reading back what a save stored.
#pragma once

#include "database/clsBaseDatos.h"
#include "support/JuntaResultados.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class EntradaPrueba : public JuntaResultados {
protected:
    // Station 1-001 -A of Alfa made consistent: 16 lines of 2, 4 ... 32 votes (272), 3 null and
    // 2 blank against 272 electors and 5 interventors; census 500 and 1 certification.
    static QString MesaCuadrada() {
        return QStringLiteral(
            "UPDATE JMESCO SET VOTELE = 272, VOTELEPROV = 272, VOTTOT = 277, VOTTOTPROV = 277"
            " WHERE CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 ' AND CODMES = 'A';");
    }

    // The station 1-001 -A of Alfa on an active screen, so that focus moves as with a user.
    frmEscAutonomicas* AbrirMesa() {
        frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
        Activar(f);
        return f;
    }
    static void Activar(QWidget* f) {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }

    // Gives the box the focus as the Tab key would, and types the text over what it held.
    static void Escribir(QLineEdit* t, const QString& texto) {
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        QTest::keyClicks(t, texto);
    }
    // Clicks the button as the user does.
    static void Pulsar(QWidget* boton) { QTest::mouseClick(boton, Qt::LeftButton); }

    // A field of the stored row of station 1-001 -A of Alfa.
    static QVariant Guardado(const QString& campo) {
        return App().oBaseDatos->Motor()->Scalar(
            "SELECT " + campo + " FROM JMESCO WHERE CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 ' AND CODMES = 'A'");
    }
    static int VotosGuardados(int nOrdPre) {
        return App()
            .oBaseDatos->Motor()
            ->Scalar(QStringLiteral("SELECT VOTPAR FROM JMESPA WHERE CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 '"
                                    " AND CODMES = 'A' AND ORDPRE = %1")
                         .arg(nOrdPre))
            .toInt();
    }
    // The trace lines of polling stations (the entry routine writes its own before).
    static QStringList Trazas() {
        QStringList t;
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            "SELECT TRAZA FROM LOG_SISTEMA WHERE TRAZA LIKE '%. Mesa: %' ORDER BY CONTADOR",
            platform::TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) t << rs->Text("TRAZA");
        return t;
    }

    // The dialogs shown so far, each as "title | line 1 | line 2".
    QStringList Dialogos() const {
        QStringList d;
        for (const MensajeMostrado& m : const_cast<EntradaPrueba*>(this)->entorno.dialogo().mensajes)
            d << m.titulo + " | " + m.linea1 + " | " + m.linea2;
        return d;
    }
};
