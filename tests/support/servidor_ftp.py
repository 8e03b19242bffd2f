#!/usr/bin/python3
"""FTP server on 127.0.0.1 for the tests, on a free port printed as "PUERTO <n>".

  servidor_ftp.py --raiz DIR --usuario U --clave C [--permisos P] [--permiso CARPETA=P ...]
                  [--anonimo] [--sin-mlsd] [--control DIR] [--retraso SECONDS]

While a file of these names exists in the control folder, the server behaves so:
  rechazar                  refuses every login
  rechazar-subidas          refuses every STOR (550)
  rechazar-ocultos          refuses to store a file whose name starts with "." (553)
  renombrar-sin-reemplazar  refuses RNTO onto an existing file (550), as some servers do
  truncar                   keeps only the first half of every file it receives, and says nothing
  sin-sitio-<código>        its disk fills with the first bytes of a file it receives: it stops
                            taking the file, closes the data connection and replies with that
                            code (426, 451, 452 or 552) and the text a server gives for it
  callar-subidas            with the first bytes of a file it receives it stops reading the data
                            connection and says nothing more: a stalled transfer
  cortar-sin-respuesta      with the first bytes of a file it receives it closes the data
                            connection and replies nothing on the control one
  callar-bajadas            after the first bytes of a file it sends it stops sending and says
                            nothing more
  cortar-bajadas            after the first bytes of a file it sends it closes the data
                            connection and replies nothing on the control one
  callar-quit               leaves QUIT unanswered and keeps the connection until the client
                            leaves
  sin-escritura             its lines name folders under the root in which nothing may be
                            written, created, renamed or deleted
Each QUIT it receives is noted as a line of "despedidas" in the control folder: the last
command the connection sent before it ("STOR Envios/a.gz"), "-" when none.
With --sin-mlsd the server answers MLSD and MLST as commands it does not know, as older
servers do. With --retraso it waits that long before it listens, as a loaded machine may.
"""
import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--raiz", required=True)
    p.add_argument("--usuario", default="junta")
    p.add_argument("--clave", default="clave")
    p.add_argument("--permisos", default="elradfmwMT")
    p.add_argument("--permiso", action="append", default=[])
    p.add_argument("--anonimo", action="store_true")
    p.add_argument("--sin-mlsd", action="store_true")
    p.add_argument("--control", default="")
    p.add_argument("--retraso", type=float, default=0)
    a = p.parse_args()
    time.sleep(a.retraso)

    control = a.control

    class Autorizador(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if control and os.path.exists(os.path.join(control, "rechazar")):
                raise AuthenticationFailed("Acceso rechazado.")
            return super().validate_authentication(username, password, handler)

        def has_perm(self, username, perm, path=None):
            if path is not None and perm in "adfmwMT" and control:
                lista = os.path.join(control, "sin-escritura")
                if os.path.exists(lista):
                    with open(lista, encoding="utf-8") as f:
                        for linea in f.read().splitlines():
                            carpeta = os.path.join(raiz, linea.strip())
                            if linea.strip() and (path == carpeta or path.startswith(carpeta + os.sep)):
                                return False
            return super().has_perm(username, perm, path)

    raiz = os.path.realpath(a.raiz)
    aut = Autorizador()
    aut.add_user(a.usuario, a.clave, raiz, perm=a.permisos)
    for par in a.permiso:
        carpeta, permisos = par.split("=", 1)
        aut.override_perm(a.usuario, os.path.join(raiz, carpeta), permisos, recursive=True)
    if a.anonimo:
        aut.add_anonymous(raiz, perm=a.permisos)

    def marcada(nombre):
        return bool(control) and os.path.exists(os.path.join(control, nombre))

    class Manejador(FTPHandler):
        ultima_orden = "-"

        def pre_process_command(self, line, cmd, arg):
            if cmd == "QUIT" and control:
                with open(os.path.join(control, "despedidas"), "a", encoding="utf-8") as f:
                    f.write(self.ultima_orden + "\n")
            elif cmd != "PASS":
                self.ultima_orden = line
            return super().pre_process_command(line, cmd, arg)

        def ftp_QUIT(self, line):
            if marcada("callar-quit"):
                return None
            return super().ftp_QUIT(line)

        def ftp_STOR(self, file, mode="w"):
            if marcada("rechazar-subidas"):
                self.respond("550 Subida rechazada.")
                return None
            if marcada("rechazar-ocultos") and os.path.basename(file).startswith("."):
                self.respond("553 Nombre de fichero no permitido.")
                return None
            return super().ftp_STOR(file, mode)

        def ftp_RNTO(self, path):
            if self._rnfr and marcada("renombrar-sin-reemplazar") and os.path.exists(path):
                self._rnfr = None
                self.respond("550 El fichero ya existe.")
                return None
            return super().ftp_RNTO(path)

        def on_file_received(self, file):
            if marcada("truncar"):
                os.truncate(file, os.path.getsize(file) // 2)

    sin_sitio = {
        "426": "426 No space left on device; transfer aborted.",
        "451": "451 Failure writing to local file.",
        "452": "452 Insufficient storage space in system.",
        "552": "552 Exceeded storage allocation.",
    }

    class Datos(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if self.receive and self.tot_bytes_received > 0 and not self._closed:
                if marcada("callar-subidas"):
                    self.del_channel()
                    return
                if marcada("cortar-sin-respuesta"):
                    self._resp = ()
                    self.close()
                    return
                for codigo, respuesta in sin_sitio.items():
                    if marcada("sin-sitio-" + codigo):
                        self._resp = (respuesta, logging.getLogger("pyftpdlib").debug)
                        self.close()
                        return

        handle_read_event = handle_read

        # A file sent goes out through send() in a first piece alone, so that a mark can stop it
        # after that piece however small the file.
        def marca_de_bajada(self):
            return next((m for m in ("callar-bajadas", "cortar-bajadas") if marcada(m)), None)

        def use_sendfile(self):
            return not self.marca_de_bajada() and super().use_sendfile()

        def send(self, data):
            marca = None
            if not self.receive and self.file_obj is not None and not self._closed:
                marca = self.marca_de_bajada()
            if marca and self.tot_bytes_sent > 0:
                if marca == "callar-bajadas":
                    self.del_channel()
                else:
                    self._resp = ()
                    self.close()
                return 0
            return super().send(data[:1024] if marca else data)

    Manejador.dtp_handler = Datos
    if a.sin_mlsd:
        Manejador.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("MLSD", "MLST")}

    Manejador.authorizer = aut
    Manejador.auth_failed_timeout = 0
    config_logging(level=logging.WARNING)
    servidor = FTPServer(("127.0.0.1", 0), Manejador)
    print("PUERTO %d" % servidor.socket.getsockname()[1], flush=True)
    servidor.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
