// Starts the recorder for the Python end-to-end checks of the remote interface and waits for the
// end of its start-up through the status file (WaitStarted), then obeys one-word commands on
// standard input: "kill" (SIGKILL, as a power cut), "stop" (orderly stop), "demarre" (start again
// with the same arguments). Each answer is one line on standard output. End of input stops the
// program.
// Usage: vkr_lanceur <display> <root> <letters>
#include <signal.h>

#include <iostream>
#include <string>

#include "support/recorder.h"

namespace {

bool Demarrer(RecorderProcess& prog, const char* display, const char* racine, const char* lettres) {
    if (!prog.Start(display, racine, lettres)) {
        std::cout << "echec lancement" << std::endl;
        return false;
    }
    if (!WaitStarted(prog, 60000)) {
        std::cout << "echec demarrage" << std::endl;
        std::cerr << prog.Stderr() << std::endl;
        return false;
    }
    std::cout << "demarre " << prog.proc().pid << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: vkr_lanceur <display> <root> <letters>" << std::endl;
        return 2;
    }
    RecorderProcess prog;
    Demarrer(prog, argv[1], argv[2], argv[3]);
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        if (ligne == "kill") {
            if (prog.Running()) kill(prog.proc().pid, SIGKILL);
            prog.Wait(10000);
            std::cout << "tue" << std::endl;
        } else if (ligne == "stop") {
            prog.Stop();
            std::cout << "arrete" << std::endl;
        } else if (ligne == "demarre") {
            prog.Stop();
            Demarrer(prog, argv[1], argv[2], argv[3]);
        } else {
            std::cout << "inconnu" << std::endl;
        }
    }
    prog.Stop();
    return 0;
}
