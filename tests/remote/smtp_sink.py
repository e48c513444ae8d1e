#!/usr/bin/python3
"""Local SMTP sink for the mail tests: listens on 127.0.0.1:<port> without TLS, accepts any
AUTH login, and appends each envelope as one JSON line (sender, recipients, login, data bytes as
latin-1 text) to the output file. Prints "ready" once it listens; ends on SIGTERM."""
import json
import signal
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Puits:
    def __init__(self, sortie):
        self.sortie = sortie

    async def handle_DATA(self, server, session, envelope):
        login = None
        if isinstance(session.auth_data, LoginPassword):
            login = {"user": session.auth_data.login.decode("latin-1"),
                     "password": session.auth_data.password.decode("latin-1")}
        ligne = {"from": envelope.mail_from, "to": list(envelope.rcpt_tos), "login": login,
                 "data": envelope.original_content.decode("latin-1")}
        with open(self.sortie, "a", encoding="utf-8") as f:
            f.write(json.dumps(ligne) + "\n")
        return "250 OK"


def accepte(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=True, auth_data=auth_data)


def main():
    port = int(sys.argv[1])
    c = Controller(Puits(sys.argv[2]), hostname="127.0.0.1", port=port, authenticator=accepte,
                   auth_require_tls=False)
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
    c.start()
    print("ready", flush=True)
    signal.sigwait({signal.SIGTERM, signal.SIGINT})
    c.stop()


if __name__ == "__main__":
    main()
