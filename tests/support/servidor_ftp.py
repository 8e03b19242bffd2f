#!/usr/bin/python3
"""FTP server on 127.0.0.1 for the tests, on a free port printed as "PUERTO <n>".

  servidor_ftp.py --raiz DIR --usuario U --clave C [--permisos P] [--permiso CARPETA=P ...]
                  [--anonimo] [--sin-mlsd] [--control DIR]

Logins are refused while the file "rechazar" exists in the control folder. With --sin-mlsd
the server answers MLSD and MLST as commands it does not know, as older servers do.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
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
    a = p.parse_args()

    control = a.control

    class Autorizador(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if control and os.path.exists(os.path.join(control, "rechazar")):
                raise AuthenticationFailed("Acceso rechazado.")
            return super().validate_authentication(username, password, handler)

    raiz = os.path.realpath(a.raiz)
    aut = Autorizador()
    aut.add_user(a.usuario, a.clave, raiz, perm=a.permisos)
    for par in a.permiso:
        carpeta, permisos = par.split("=", 1)
        aut.override_perm(a.usuario, os.path.join(raiz, carpeta), permisos, recursive=True)
    if a.anonimo:
        aut.add_anonymous(raiz, perm=a.permisos)

    class Manejador(FTPHandler):
        pass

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
