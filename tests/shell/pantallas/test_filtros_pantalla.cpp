/*
 * Tests the list-search helpers, the copy of the chosen municipality and polling station into the
 * application globals, the validation of the consultation criteria, and the key filters attached
 * to line edits. List tests fill real QListWidgets through Llenar, which can give each item a
 * Qt::UserRole value. The validation test builds a neutral Criterios, changes a few controls and
 * checks two things: the boolean result, and the single recorded message with its number, title,
 * buttons and icon. The key-filter test sends synthetic press and release pairs and reads back
 * what the edit kept.
 */
#include "shell/servicios/Filtros.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/servicios/Mensajes.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using namespace modFunciones;

// Clears the list and refills it from textos; the i-th item gets datos[i] as Qt::UserRole data
// only when datos has that index, so items past the end of datos carry no data.
void Llenar(QListWidget& lista, const QStringList& textos, const QList<int>& datos = {}) {
    lista.clear();
    for (qsizetype i = 0; i < textos.size(); ++i) {
        // Giving &lista as parent both appends the item and hands its ownership to the list.
        auto* item = new QListWidgetItem(textos[i], &lista);
        if (i < datos.size()) item->setData(Qt::UserRole, datos[i]);
    }
}

// Expected -1 means no match. The cases show the search ignores case ("ABR" finds row 2, "almería"
// row 0) and starts at inicio, so "Total" from row 1 and "1-001-A" from row 2 are not found. A
// start past the end gives -1, and an empty text matches the start row itself.
TEST(BuscarEnLista, Prefijo) {
    QListWidget mesas, municipios;
    Llenar(mesas, {"Total municipio", "1-001-A", "1-001-B", "12-002-A", "120-1-A"});
    Llenar(municipios, {"Almería", "Abla", "Abrucena", "Ñora"});
    struct Caso {
        const QListWidget* lista;
        QString texto;
        int inicio, esperado;
    };
    const Caso casos[] = {
        {&mesas, "12", 1, 3},       {&mesas, "1-001", 1, 1},
        {&mesas, "1-001-b", 1, 2},  {&mesas, "", 1, 1},
        {&mesas, "", 0, 0},         {&mesas, "9", 1, -1},
        {&mesas, "1-001-A", 2, -1}, {&mesas, "1", 9, -1},
        {&mesas, "Total", 1, -1},   {&municipios, "ab", 0, 1},
        {&municipios, "ABR", 0, 2}, {&municipios, "almería", 0, 0},
        {&municipios, "ñ", 0, 3},   {&municipios, "Abla y", 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.texto.toStdString() << " desde " << c.inicio);
        EXPECT_EQ(BuscarPrefijoEnLista(c.texto, *c.lista, c.inicio), c.esperado);
    }
}

TEST(BuscarEnLista, ItemDataYTexto) {
    QListWidget lista;
    // datos has four values, so "Sin dato" is left without Qt::UserRole data.
    Llenar(lista, {"Total", "Adra", "Agua Amarga", "Residentes ausentes", "Sin dato"}, {0, 3, 17, 990});
    // The row whose data equals the value is returned: 990 is on row 3, and 5 is on no row, so it
    // gives -1.
    EXPECT_EQ(BuscarItemData(lista, 990), 3);
    EXPECT_EQ(BuscarItemData(lista, 3), 1);
    EXPECT_EQ(BuscarItemData(lista, 5), -1);
    // Only the exact text matches; a text that differs only in case and one that is absent both
    // come back as 0, the Total row's index.
    EXPECT_EQ(BuscarTextoEnLista(lista, "Agua Amarga"), 2);
    EXPECT_EQ(BuscarTextoEnLista(lista, "agua amarga"), 0);
    EXPECT_EQ(BuscarTextoEnLista(lista, "Níjar"), 0);
}

// Before each case the four globals get sentinel values (99, 9, "9999", "Z"), so every expected
// value proves it was written by LeerMesaSeleccionada and not left over from the case before.
TEST(LeerMesaSeleccionada, GuardaLaSeleccionEnLasGlobales) {
    struct Caso {
        const char* nombre;
        int nivel, municipio, mesa;
        int codMun, disMun;
        QString sec, mes;
    };
    // For example, at level 0 row 2 "3-0012-B" splits into district 3, section "0012" and station
    // "B", and code 41 comes from the Sevilla item's data. Levels 2 and 3, and no chosen
    // municipality, clear everything. The total row, no chosen station and an unsplittable row
    // keep the code but clear the rest.
    const Caso casos[] = {
        {"mesa a nivel de mesa", 0, 1, 2, 41, 3, "0012", "B"},
        {"mesa a nivel de municipio", 1, 1, 1, 41, 1, "001", "A"},
        {"fila general", 0, 1, 0, 41, 0, "", ""},
        {"provincia", 3, 1, 2, 0, 0, "", ""},
        {"fila de totales de municipios", 2, 0, 2, 0, 0, "", ""},
        {"sin municipio elegido", 0, -1, 2, 0, 0, "", ""},
        {"sin mesa elegida", 0, 1, -1, 41, 0, "", ""},
        {"fila que no es una clave", 0, 1, 3, 41, 0, "", ""},
    };
    EntornoPrueba entorno;
    QListWidget municipios, mesas;
    Llenar(municipios, {"Total", "Sevilla"}, {0, 41});
    // Row 3 does not have the district-section-station shape, so it feeds the "fila que no es una
    // clave" case.
    Llenar(mesas, {"Total municipio", "1-001-A", "3-0012-B", "mesa rota"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EstadoAplicacion& a = App();
        a.nCodMunSel = 99;
        a.nDisMunSel = 9;
        a.sCodSecSel = "9999";
        a.sCodMesSel = "Z";
        municipios.setCurrentRow(c.municipio);
        mesas.setCurrentRow(c.mesa);
        LeerMesaSeleccionada(municipios, mesas, c.nivel);
        EXPECT_EQ(a.nCodMunSel, c.codMun);
        EXPECT_EQ(a.nDisMunSel, c.disMun);
        EXPECT_EQ(a.sCodSecSel, c.sec);
        EXPECT_EQ(a.sCodMesSel, c.mes);
    }
}

// The criteria controls of the consultation screen, in a neutral state.
struct Criterios {
    QComboBox siglas1, siglas2;
    QComboBox operador[2];
    QCheckBox verValor[2];
    QLineEdit datos[11];
    // controles holds only pointers to the members above, so it is valid only while this Criterios
    // lives.
    ControlesConsulta controles;

    Criterios() {
        for (QComboBox* c : {&siglas1, &siglas2}) {
            c->addItems({" ", "PSOE-A", "PP", "Cs"});
            // Index -1 leaves no candidature chosen; the cases show that choosing index 0, the
            // blank " " entry, also counts as no candidature.
            c->setCurrentIndex(-1);
        }
        controles.cmbSiglasP1 = &siglas1;
        controles.cmbSiglasP2 = &siglas2;
        for (int i = 0; i < 2; ++i) {
            operador[i].addItems({"", "=", ">", "<"});
            controles.cmbOperador << &operador[i];
            controles.chkVerValor << &verValor[i];
        }
        // The eleven edits go in order, so datos[n] is row n as the validation sees it.
        for (QLineEdit& t : datos) controles.txtDatosComunes << &t;
    }
};

// The expected numbers show the rule order. Candidature rows come first: row 0 gives 611 and row 1
// gives 612. Then come the percentage rows: row 0 gives 295, and rows 5 to 10 give 292 plus the
// row (row 6 gives 298). Above 100 fails, 100 passes, and rows 2 to 4 are not checked. The text is
// read as a leading number: blanks are skipped, so " 1 0 1" is 101; an exponent is read, so "1e3"
// is 1000; reading stops at a comma; non-numeric text counts as 0.
TEST(ValidarFiltrosConsulta, LaPrimeraReglaQueFallaDaSuMensaje) {
    struct Caso {
        const char* nombre;
        std::function<void(Criterios&)> preparar;
        int mensaje;  // 0: the consultation may run
    };
    const Caso casos[] = {
        {"nada elegido", [](Criterios&) {}, 0},
        {"operador sin candidatura", [](Criterios& c) { c.operador[0].setCurrentIndex(2); }, 611},
        {"ver valor sin candidatura", [](Criterios& c) { c.verValor[0].setChecked(true); }, 611},
        {"operador con candidatura",
         [](Criterios& c) {
             c.siglas1.setCurrentIndex(1);
             c.operador[0].setCurrentIndex(1);
             c.verValor[0].setChecked(true);
         },
         0},
        {"la entrada en blanco no es una candidatura",
         [](Criterios& c) {
             c.siglas1.setCurrentIndex(0);
             c.verValor[0].setChecked(true);
         },
         611},
        {"segunda fila sin candidatura", [](Criterios& c) { c.operador[1].setCurrentIndex(3); }, 612},
        {"las dos filas mal",
         [](Criterios& c) {
             c.verValor[0].setChecked(true);
             c.verValor[1].setChecked(true);
             // Row 0's missing candidature wins over row 6's 101, so only 611 is shown.
             c.datos[6].setText("101");
         },
         611},
        {"fila 6 por encima de 100", [](Criterios& c) { c.datos[6].setText("101"); }, 298},
        {"fila 0 antes que la 6",
         [](Criterios& c) {
             c.datos[6].setText("101");
             c.datos[0].setText("150");
         },
         295},
        {"fila 10", [](Criterios& c) { c.datos[10].setText("100.01"); }, 302},
        {"filas 2 a 4 no son porcentajes", [](Criterios& c) { c.datos[2].setText("5000"); }, 0},
        {"100 justo", [](Criterios& c) { c.datos[1].setText("100"); }, 0},
        {"coma decimal: se lee hasta la coma", [](Criterios& c) { c.datos[1].setText("100,5"); }, 0},
        {"blancos entre cifras", [](Criterios& c) { c.datos[5].setText(" 1 0 1"); }, 297},
        {"exponente", [](Criterios& c) { c.datos[7].setText("1e3"); }, 299},
        {"texto que no empieza por número", [](Criterios& c) { c.datos[8].setText("abc150"); }, 0},
        {"solo un punto", [](Criterios& c) { c.datos[9].setText("."); }, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoPrueba entorno;
        // Each text is seeded as "mensaje N", so the recorded dialog shows which message number
        // was used.
        for (int n : {115, 295, 296, 297, 298, 299, 300, 301, 302, 611, 612})
            App().aMensajes[static_cast<size_t>(n)] = QString("mensaje %1").arg(n);
        Criterios criterios;
        c.preparar(criterios);
        // The result must be true exactly when no message is expected.
        EXPECT_EQ(ValidarFiltrosConsulta(criterios.controles), c.mensaje == 0);
        const auto& mensajes = entorno.dialogo().mensajes;
        // ASSERT ends this case before mensajes[0] is read with the wrong count.
        ASSERT_EQ(mensajes.size(), c.mensaje == 0 ? 0u : 1u);
        if (c.mensaje == 0) continue;
        EXPECT_EQ(mensajes[0].titulo, "mensaje 115");
        EXPECT_EQ(mensajes[0].linea1, QString("mensaje %1").arg(c.mensaje));
        EXPECT_EQ(mensajes[0].linea2, "");
        EXPECT_EQ(mensajes[0].linea3, "");
        EXPECT_EQ(mensajes[0].botones, kSoloAceptar);
        EXPECT_EQ(mensajes[0].icono, kIconoAviso);
        EXPECT_EQ(mensajes[0].modo, 0);
    }
}

// Types one character into a widget as the keyboard would, with its text.
void Teclear(QWidget* w, const QString& texto, Qt::Key tecla = Qt::Key_unknown,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A press and a release are both sent, as a real keystroke would; the QKeyEvent text is what
    // the line edit inserts when a press reaches it.
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mods, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, mods, texto);
    QApplication::sendEvent(w, &soltada);
}

// From "m1ñ* á?x", the letter filter turns letters to upper case and drops digits and '?', keeping
// the space; with true it also keeps '*' and '?'. The numeric filter keeps only digits, so "1a.2-"
// leaves "12".
TEST(AplicarFiltroTeclas, LaCajaRecibeLoQueDejaElFiltro) {
    QLineEdit nombre, comodin, numero;
    AplicarFiltroTeclas(&nombre, [](int k) { return FiltrarTeclaLetra(k, false); });
    AplicarFiltroTeclas(&comodin, [](int k) { return FiltrarTeclaLetra(k, true); });
    AplicarFiltroTeclas(&numero, [](int k) { return FiltrarTeclaNumerica(k, false); });
    for (QLineEdit* t : {&nombre, &comodin}) {
        for (const char* c : {"m", "1", "ñ", "*", " ", "á", "?", "x"}) Teclear(t, c);
    }
    EXPECT_EQ(nombre.text(), "MÑ ÁX");
    EXPECT_EQ(comodin.text(), "MÑ* Á?X");
    // Backspace gets through the letter filter and removes the last character.
    Teclear(&nombre, "\b", Qt::Key_Backspace);
    EXPECT_EQ(nombre.text(), "MÑ Á");

    for (const char* c : {"1", "a", ".", "2", "-"}) Teclear(&numero, c);
    EXPECT_EQ(numero.text(), "12");
    // Shortcuts are not typed characters.
    Teclear(&numero, "\x01", Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(numero.selectedText(), "12");
}

}  // namespace
