// The CD layer over libburn (drives and writing) and libisofs (the image). The write runs
// in libburn's own threads; this thread polls it under a local event loop.
#include "platform/Cd.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// libisofs declares its burn_source globally (incomplete), libburn inside namespace burn:
// the two are the same C structure.
#include <libisofs/libisofs.h>
#include <libburn/libburn.h>

namespace platform {

namespace {

using namespace std::chrono_literals;

constexpr int kKbPorFactor = 176;     // CD 1x in kB/s
constexpr int kSondeosMinuto = 1200;  // a minute of looking every 50 ms

burn::burn_source* ComoLibburn(::burn_source* s) { return reinterpret_cast<burn::burn_source*>(s); }

// libburn's messages that a write watches for.
constexpr int kMsgUnidadOcupada = 0x00020102;  // a job still runs on the drive: the new one is refused
constexpr int kMsgFinTrabajo = 0x00020178;     // the write job's thread has ended
// What else refuses a write job before it starts: no write type, a null drive, a read-only
// pseudo-drive, capabilities unknown, unsuitable parameters, an unformatted BD-RE.
constexpr int kMsgRechazos[] = {0x0002017c, 0x00020146, 0x00020181, 0x00020113, 0x00020139, 0x00020168};

// Discards what the libraries queued (nothing of it reaches the user), telling `visto` the
// code of each message.
void VaciarMensajes(const std::function<void(int codigo)>& visto = {}) {
    char minimo[] = "ALL";
    char texto[BURN_MSGS_MESSAGE_LEN];
    char gravedad[80];
    int codigo = 0, errorSistema = 0;
    while (burn::burn_msgs_obtain(minimo, &codigo, texto, &errorSistema, gravedad) > 0)
        if (visto) visto(codigo);
}

// Runs paso every 50 ms until it answers true; windows repaint meanwhile, without user input.
void Esperar(const std::function<bool()>& paso) {
    if (paso()) return;
    if (!QCoreApplication::instance()) {
        do std::this_thread::sleep_for(50ms);
        while (!paso());
        return;
    }
    QEventLoop bucle;
    QTimer reloj;
    reloj.setInterval(50);
    bool dentro = false;
    QObject::connect(&reloj, &QTimer::timeout, &bucle, [&] {
        if (dentro) return;  // an event handler let the loop run again
        dentro = true;
        const bool fin = paso();
        dentro = false;
        if (fin) {
            reloj.stop();
            bucle.quit();
        }
    });
    reloj.start();
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

// A drive grabbed for as long as the object lives.
class Unidad {
public:
    Unidad(const QString& direccion, bool cargar) {
        // A folder is no disc.
        if (direccion.startsWith(QLatin1String("stdio:")) && QFileInfo(direccion.mid(6)).isDir()) return;
        QByteArray adr = direccion.toLocal8Bit();
        if (adr.isEmpty() || adr.size() >= BURN_DRIVE_ADR_LEN) return;
        burn::burn_drive_info* info = nullptr;
        if (burn::burn_drive_scan_and_grab(&info, adr.data(), cargar ? 1 : 0) != 1 || !info) return;
        info_ = info;
        d_ = info[0].drive;
        // A null drive (an empty path, a folder) records nowhere.
        if (burn::burn_drive_get_drive_role(d_) == 0) Soltar();
    }
    ~Unidad() { Soltar(); }
    Unidad(const Unidad&) = delete;
    Unidad& operator=(const Unidad&) = delete;

    explicit operator bool() const { return d_ != nullptr; }
    burn::burn_drive* d() const { return d_; }
    const burn::burn_drive_info& info() const { return info_[0]; }
    int Papel() const { return burn::burn_drive_get_drive_role(d_); }
    void ExpulsarAlSoltar(bool expulsar) { expulsar_ = expulsar; }

private:
    void Soltar() {
        if (d_) burn::burn_drive_release(d_, expulsar_ ? 1 : 0);
        if (info_) burn::burn_drive_info_free(info_);
        d_ = nullptr;
        info_ = nullptr;
        VaciarMensajes();
    }

    burn::burn_drive_info* info_ = nullptr;
    burn::burn_drive* d_ = nullptr;
    bool expulsar_ = false;
};

// The profiles of media that a drive can write: CD-R, CD-RW, DVD-R, DVD-RAM, DVD-RW (two),
// DVD-R DL (two), DVD+RW, DVD+R, DVD+RW DL, DVD+R DL, BD-R (two), BD-RE, and a pseudo-drive.
bool PerfilGrabable(int perfil) {
    static const int grabables[] = {0x09, 0x0a, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                    0x1a, 0x1b, 0x2a, 0x2b, 0x41, 0x42, 0x43, 0xffff};
    return std::find(std::begin(grabables), std::end(grabables), perfil) != std::end(grabables);
}

// The image built by libisofs as a source of data; nullptr when it cannot be built.
::burn_source* FuenteIso(const CdImage& im) {
    IsoImage* imagen = nullptr;
    if (iso_image_new(im.volumeId.toUtf8().constData(), &imagen) < 0) return nullptr;
    iso_image_set_publisher_id(imagen, im.publisherId.toUtf8().constData());
    iso_image_set_system_id(imagen, im.systemId.toUtf8().constData());
    iso_image_set_application_id(imagen, im.applicationId.toUtf8().constData());
    IsoDir* raiz = iso_image_get_root(imagen);
    for (const CdImage::File& f : im.Files()) {
        if (iso_tree_add_new_node(imagen, raiz, f.nombre.toUtf8().constData(), QFile::encodeName(f.ruta).constData(),
                                  nullptr) < 0) {
            iso_image_unref(imagen);
            return nullptr;
        }
    }
    IsoWriteOpts* opciones = nullptr;
    if (iso_write_opts_new(&opciones, 0) < 0) {
        iso_image_unref(imagen);
        return nullptr;
    }
    // Rock Ridge and Joliet keep the names whole for every reader of the disc.
    iso_write_opts_set_rockridge(opciones, 1);
    iso_write_opts_set_joliet(opciones, 1);
    iso_write_opts_set_joliet_long_names(opciones, 1);
    // The image's own ring buffer (4 MiB) is the only queue before the drive: a queue of
    // libburn's would add a second job thread, whose end can race the writer's in libburn's
    // unguarded list of jobs and leave the writer listed, and the drive refused, for good.
    iso_write_opts_set_fifo_size(opciones, 2048);
    ::burn_source* fuente = nullptr;
    const int r = iso_image_create_burn_source(imagen, opciones, &fuente);
    iso_write_opts_free(opciones);
    iso_image_unref(imagen);
    return r < 0 ? nullptr : fuente;
}

class SistemaLibburn;

class EscritorLibburn : public CdWriter {
public:
    explicit EscritorLibburn(SistemaLibburn& sistema) : sistema_(sistema) {}

    QString TempFolder() const override { return temporal_; }
    void SetTempFolder(const QString& carpeta) override { temporal_ = carpeta; }
    void SetEject(bool v) override { expulsar_ = v; }
    void SetLeaveOpen(bool v) override { abierta_ = v; }
    void SetTestMode(bool v) override { prueba_ = v; }
    void SetOnTheFly(bool v) override { alVuelo_ = v; }
    void SetImage(const CdImage& imagen) override { imagen_ = imagen; }
    int Write(const QString& direccion, CdEvents* eventos) override;

private:
    // Builds the image into a file of the temporary folder; nullptr on failure.
    burn::burn_source* Preparar(burn::burn_source* iso, QTemporaryFile& fichero, CdEvents& ev);

    SistemaLibburn& sistema_;
    QString temporal_ = QDir::tempPath();
    bool expulsar_ = false, abierta_ = false, prueba_ = false, alVuelo_ = true;
    CdImage imagen_;
};

class SistemaLibburn : public CdSystem {
public:
    explicit SistemaLibburn(bool buscar) : buscar_(buscar) {}

    // The libraries start once for the process and stay started: their threads may outlive
    // a write by a moment, and they hold no drive between operations.
    static bool Iniciar() {
        static const bool iniciadas = [] {
            if (!burn::burn_initialize()) return false;
            if (iso_init() < 0) return false;
            char utf8[] = "UTF-8";
            iso_set_local_charset(utf8, 0);
            char cola[] = "ALL", nunca[] = "NEVER", burnTag[] = "libburn: ", isoTag[] = "libisofs: ";
            burn::burn_msgs_set_severities(cola, nunca, burnTag);
            iso_set_msgs_severities(nunca, nunca, isoTag);
            return true;
        }();
        return iniciadas;
    }
    void Exigir() {
        if (!Iniciar()) throw CdError("No se puede iniciar la biblioteca de grabación de CD (libburn).");
    }

    int InitInterfaces() override { return Iniciar() ? 1 : 0; }

    // Every drive is released after each operation: only the messages are left to discard.
    void ReleaseInterfaces() override {
        if (Iniciar()) VaciarMensajes();
    }

    QStringList Drives() override {
        Exigir();
        QStringList lista;
        if (buscar_) {
            burn::burn_drive_clear_whitelist();
            burn::burn_drive_info* infos = nullptr;
            unsigned int n = 0;
            int r = 0;
            while ((r = burn::burn_drive_scan(&infos, &n)) == 0) std::this_thread::sleep_for(10ms);
            if (r > 0 && infos) {
                for (unsigned int i = 0; i < n; ++i) {
                    char adr[BURN_DRIVE_ADR_LEN];
                    if (burn::burn_drive_get_adr(&infos[i], adr) > 0) lista << QString::fromLocal8Bit(adr);
                }
                // Scanned drives stay locked until forgotten.
                for (unsigned int i = 0; i < n; ++i) burn::burn_drive_info_forget(&infos[i], 0);
                burn::burn_drive_info_free(infos);
            }
            VaciarMensajes();
        }
        for (const QString& d : ConfiguredPseudoDrives())
            if (!lista.contains(d)) lista << d;
        return lista;
    }

    CdDrive OpenDrive(const QString& direccion) override {
        Exigir();
        CdDrive r;
        Unidad u(direccion, false);
        if (!u) return r;
        r.abierta = true;
        const burn::burn_drive_info& i = u.info();
        switch (u.Papel()) {
            case 1: {  // a real drive
                int perfiles[64];
                char actual[64];
                int n = 0;
                bool graba = i.write_cdr || i.write_cdrw || i.write_dvdr || i.write_dvdram;
                if (burn::burn_drive_get_all_profiles(u.d(), &n, perfiles, actual) > 0)
                    for (int k = 0; k < n && k < 64; ++k) graba |= PerfilGrabable(perfiles[k]);
                r.capacidadesA = graba ? 1 : 0;
                r.capacidadesB = (i.write_cdr ? 1 : 0) | (i.write_cdrw ? 2 : 0) | (i.write_dvdr ? 4 : 0) |
                                 (i.write_dvdram ? 8 : 0) | (i.write_simulate ? 16 : 0);
                break;
            }
            case 2: r.capacidadesA = 1, r.capacidadesB = 8 | 16; break;  // a file or block device
            case 3: r.capacidadesA = 1, r.capacidadesB = 4; break;       // write-only, in sequence
            case 5: r.capacidadesA = 1, r.capacidadesB = 8; break;       // write-only, random access
            default: break;                                              // read-only
        }
        return r;
    }

    QList<int> Speeds(const QString& direccion) override {
        Exigir();
        QList<int> v;
        Unidad u(direccion, true);
        if (!u) return v;
        burn::burn_speed_descriptor* lista = nullptr;
        if (burn::burn_drive_get_speedlist(u.d(), &lista) > 0) {
            for (auto* s = lista; s; s = s->next)
                if (s->write_speed > 0 && !v.contains(s->write_speed)) v << s->write_speed;
            burn::burn_drive_free_speedlist(&lista);
        }
        if (v.isEmpty() && burn::burn_drive_get_write_speed(u.d()) > 0) v << burn::burn_drive_get_write_speed(u.d());
        std::sort(v.begin(), v.end());
        return v;
    }

    void SetSpeed(const QString& direccion, int lectura, int factor) override {
        (void)lectura;
        factores_[direccion] = std::max(0, factor);
    }
    int Factor(const QString& direccion) const { return factores_.value(direccion, 0); }

    std::unique_ptr<CdWriter> NewWriter() override { return std::make_unique<EscritorLibburn>(*this); }

private:
    bool buscar_;
    QHash<QString, int> factores_;
};

burn::burn_source* EscritorLibburn::Preparar(burn::burn_source* iso, QTemporaryFile& fichero, CdEvents& ev) {
    fichero.setFileTemplate(QDir(temporal_).filePath(QStringLiteral("escrutinio-XXXXXX.iso")));
    if (!fichero.open()) return nullptr;
    const long long total = iso->get_size(iso) / 2048;  // in sectors
    std::atomic<long long> hecho{0};
    std::atomic<int> estado{0};  // 0 running, 1 done, -1 failed
    std::thread hilo([&] {
        // One sector a call: the source gives whole buffers only, so a larger one loses the tail.
        std::vector<unsigned char> bloque(2048);
        for (;;) {
            const int n = iso->read ? iso->read(iso, bloque.data(), static_cast<int>(bloque.size()))
                                    : iso->read_xt(iso, bloque.data(), static_cast<int>(bloque.size()));
            if (n < 0 || (n > 0 && fichero.write(reinterpret_cast<const char*>(bloque.data()), n) != n)) {
                estado = -1;
                return;
            }
            if (n == 0) break;
            hecho += n;
        }
        estado = fichero.flush() ? 1 : -1;
    });
    long long visto = -1;
    Esperar([&] {
        const long long h = hecho / 2048;
        if (h != visto) {
            visto = h;
            ev.ISOProgress(total, h);
        }
        return estado != 0;
    });
    hilo.join();
    if (estado != 1) return nullptr;
    if (hecho / 2048 != visto) ev.ISOProgress(total, hecho / 2048);
    fichero.close();
    const QByteArray ruta = QFile::encodeName(fichero.fileName());
    return burn::burn_file_source_new(ruta.constData(), nullptr);
}

int EscritorLibburn::Write(const QString& direccion, CdEvents* eventos) {
    sistema_.Exigir();
    CdEvents nada;
    CdEvents& ev = eventos ? *eventos : nada;

    ev.CheckForFiles();
    QStringList faltan;
    for (const CdImage::File& f : imagen_.Files()) {
        const QFileInfo info(f.ruta);
        if (!info.isFile() || !info.isReadable()) faltan << f.nombre;
    }
    if (!faltan.isEmpty()) {
        ev.FilesMissing(faltan);
        return kCdFalloImagen;
    }

    Unidad u(direccion, true);
    if (!u) return kCdFalloUnidad;
    burn::burn_drive* d = u.d();
    switch (burn::burn_disc_get_status(d)) {
        case burn::BURN_DISC_BLANK:
        case burn::BURN_DISC_APPENDABLE: break;
        case burn::BURN_DISC_EMPTY: return kCdSinDisco;
        case burn::BURN_DISC_UNREADY: return kCdNoPreparada;
        case burn::BURN_DISC_UNGRABBED: return kCdFalloUnidad;
        default: return kCdNoGrabable;  // closed, read-only or unsuitable
    }
    int perfil = 0;
    char nombrePerfil[80];
    if (burn::burn_disc_get_profile(d, &perfil, nombrePerfil) > 0 && perfil != 0 && !PerfilGrabable(perfil))
        return kCdNoGrabable;

    ev.ISOStart();
    burn::burn_source* iso = ComoLibburn(FuenteIso(imagen_));
    if (!iso) return kCdFalloImagen;
    QTemporaryFile preparado;
    burn::burn_source* datos = iso;
    if (!alVuelo_) {
        datos = Preparar(iso, preparado, ev);
        burn::burn_source_free(iso);
        if (!datos) return kCdFalloImagen;
    }
    const off_t tamano = datos->get_size(datos);

    burn::burn_disc* disco = burn::burn_disc_create();
    burn::burn_session* sesion = burn::burn_session_create();
    burn::burn_track* pista = burn::burn_track_create();
    burn::burn_write_opts* opciones = burn::burn_write_opts_new(d);
    struct Liberar {
        std::function<void()> f;
        ~Liberar() { f(); }
    } liberar{[&] {
        burn::burn_write_opts_free(opciones);
        burn::burn_source_free(datos);
        burn::burn_track_free(pista);
        burn::burn_session_free(sesion);
        burn::burn_disc_free(disco);
        VaciarMensajes();
    }};
    burn::burn_disc_add_session(disco, sesion, BURN_POS_END);
    burn::burn_session_add_track(sesion, pista, BURN_POS_END);
    burn::burn_track_define_data(pista, 0, 0, 1, BURN_MODE1);
    if (burn::burn_track_set_source(pista, datos) != burn::BURN_SOURCE_OK) return kCdFalloImagen;

    // Sessions stay open only where the medium has them.
    burn::burn_multi_caps* caps = nullptr;
    bool multisesion = false;
    if (burn::burn_disc_get_multi_caps(d, burn::BURN_WRITE_NONE, &caps, 0) > 0 && caps)
        multisesion = caps->multi_session != 0;
    if (caps) burn::burn_disc_free_multi_caps(&caps);
    burn::burn_write_opts_set_multi(opciones, abierta_ && multisesion ? 1 : 0);
    burn::burn_write_opts_set_simulate(opciones, prueba_ ? 1 : 0);
    burn::burn_write_opts_set_underrun_proof(opciones, 1);
    burn::burn_write_opts_set_perform_opc(opciones, 0);
    char razones[BURN_REASONS_LEN];
    if (burn::burn_write_opts_auto_write_type(opciones, disco, razones, 0) == burn::BURN_WRITE_NONE)
        return kCdFalloInicio;
    if (tamano > 0 && burn::burn_disc_available_space(d, opciones) < tamano) return kCdSinEspacio;
    const int factor = sistema_.Factor(direccion);
    burn::burn_drive_set_speed(d, 0, factor > 0 ? factor * kKbPorFactor : 0);

    ev.StartWriting();
    u.ExpulsarAlSoltar(expulsar_);
    // The job runs in a thread of libburn, and only its end makes its result final: on a
    // pseudo-drive the drive reads idle again before that (the job grabs it anew, and a failed
    // one then waits half a second), and a drive given back earlier is refused to the next
    // write, which libburn does not mark failed, while that thread is still listed.
    bool ocupada = false, rechazada = false, terminada = false;
    const auto anotar = [&](int codigo) {
        ocupada |= codigo == kMsgUnidadOcupada;
        rechazada |= std::find(std::begin(kMsgRechazos), std::end(kMsgRechazos), codigo) != std::end(kMsgRechazos);
        terminada |= codigo == kMsgFinTrabajo;
    };
    VaciarMensajes();
    burn::burn_disc_write(opciones, disco);
    VaciarMensajes(anotar);
    // The end of an earlier write's job is a moment away: the write asks again meanwhile.
    for (int intento = 1; ocupada && intento < kSondeosMinuto; ++intento) {
        const auto hasta = std::chrono::steady_clock::now() + 50ms;
        Esperar([&] { return std::chrono::steady_clock::now() >= hasta; });
        ocupada = false;
        burn::burn_disc_write(opciones, disco);
        VaciarMensajes(anotar);
    }
    if (ocupada) return kCdNoPreparada;
    if (rechazada) return kCdFalloInicio;
    int ultimo = -1;
    bool cerrando = false;
    int inactiva = 0;  // polls with the drive idle and no end said
    Esperar([&] {
        VaciarMensajes(anotar);
        burn::burn_progress p{};
        const burn::burn_drive_status s = burn::burn_drive_get_status(d, &p);
        if (terminada) return true;
        // A libburn that does not say the job ended: the drive idle for a minute stands for it.
        if (s == burn::BURN_DRIVE_IDLE) return ++inactiva >= kSondeosMinuto;
        inactiva = 0;
        if (s == burn::BURN_DRIVE_SPAWNING) return false;
        if (s == burn::BURN_DRIVE_WRITING && p.sectors > 0) {
            const int pct = static_cast<int>(std::min<long long>(100, 100LL * p.sector / p.sectors));
            if (pct != ultimo) ev.WriteProgress(ultimo = pct);
        }
        const bool cierre = s == burn::BURN_DRIVE_CLOSING_TRACK || s == burn::BURN_DRIVE_CLOSING_SESSION ||
                            s == burn::BURN_DRIVE_WRITING_LEADOUT;
        if (cierre && !cerrando) {
            cerrando = true;
            ev.ClosingSession();
        }
        return false;
    });
    if (!burn::burn_drive_wrote_well(d)) {
        if (burn::burn_is_aborting(0) > 0) return kCdInterrumpida;
        return cerrando ? kCdFalloCierre : kCdFalloEscritura;
    }
    if (ultimo < 100) ev.WriteProgress(100);
    ev.Finished();
    return kCdCorrecto;
}

}  // namespace

std::shared_ptr<CdSystem> NewLibburnCd(bool buscarUnidades) { return std::make_shared<SistemaLibburn>(buscarUnidades); }

}  // namespace platform
