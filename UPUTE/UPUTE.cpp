// UPUTE - the instructions of the wave programs: which programs there are,
// how to start them and what the parameters of KYMO-COR and KYMO-CTR mean.
// Two pages of text on the console with a key between them; the text goes out
// as it stands, 7-bit Croatian, or English where the driver file says so
// (language.h): the pages by language, Croatian first.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "conio.h"
#include "language.h"

// The first page, up to the key, and the second, by language.
static const char *const prva[2] = {
    "\n  Valoviriziranje zaslona dobit }e te tako"
    "\nda u~itate jedan od slijede}ih programa:"
    "\n\n KYMO-GEN  :ovaj program simulira postanak vala"
    "\n KYMO-STA  :postanak stojnog vala"
    "\n KYMO-PHS  :pomak u fazi"
    "\n\n KYMO-COR  :oba vala {ibaju s lijeve strane"
    "\n KYMO-CTR  :jedan val kida nalijevo, a drugi nadesno"
    "\n\n  Prva tri programa relativno je lagano u~itati. Potrebno"
    "\nje napisati na zaslonu ime programa, pritisnuti tipku"
    "\n<ENTER> i ve{ se mo`ete prepustiti u`ivanju u vizualnim"
    "\nefektima."
    "\n  Poslijednja dva programa (KYMO-COR i KYMO-CTR) malo je"
    "\nkompliciranije u~itati, ali ne dajte se zastra{iti: sigurno"
    "\n}e te to savladati ako budete uporni!"
    "\nTa dva programa (KYMO-COR i KYMO-CTR) {e vam omogu}iti da"
    "\noslobodite svoju ma{tu i da se upustite u ~udesan svijet"
    "\nkreiranja va{ih vlastitih valova. Ta dva programa (KYMO-COR"
    "\ni KYMO-CTR) razlikuju se u tome {to jedan tjera oba vala da"
    "\ntr~e s iste strane, a drugi ih postavlja ~eono, jedog prema"
    "\ndrugom."
    "\n...Pritisnite bilo koju tipku za nastavak...",
    "\n  You will get waves on your screen"
    "\nby loading one of the following programs:"
    "\n\n KYMO-GEN  :this program simulates the origin of a wave"
    "\n KYMO-STA  :the origin of a standing wave"
    "\n KYMO-PHS  :a shift in phase"
    "\n\n KYMO-COR  :both waves rush in from the left side"
    "\n KYMO-CTR  :one wave runs off to the left, and the other to the right"
    "\n\n  The first three programs are fairly easy to load. You"
    "\nonly need to type the name of the program on the screen, press the"
    "\n<ENTER> key and you can sit back and enjoy the visual"
    "\neffects."
    "\n  The last two programs (KYMO-COR and KYMO-CTR) are a little"
    "\nharder to load, but do not let that frighten you: you will surely"
    "\nmaster it if you keep trying!"
    "\nThese two programs (KYMO-COR and KYMO-CTR) will let you"
    "\nset your imagination free and step into the wonderful world"
    "\nof making your very own waves. These two programs (KYMO-COR"
    "\nand KYMO-CTR) differ in that one makes both waves run"
    "\nfrom the same side, and the other sets them head-on, one towards"
    "\nthe other."
    "\n...Press any key to go on...",
};

static const char *const druga[2] = {
    "\n  U~itavanje poslijednjih dvaju programa (KYMO-COR i KYMO-CTR)"
    "\nizvodi se tako da se nakon imena jednog od tih dvaju programa"
    "\n(KYMO-COR i KYMO-CTR) utipkaju odre|eni parametri. Svakom"
    "\nparametru mora prethoditi razmak (ostvaruje se pritiskom na onu"
    "\nveliku tipku)."
    "\n  Primjer za u~enje:"
    "\n  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3"
    "\nSad }u vam redom napisati zna~enja parametara ovih dvaju"
    "\nprograma (KYMO-COR i KYMO-CTR):"
    "\n"
    "\nUSPORENJE - {to je ve{i broj to se sporije kre}u valovi"
    "\nAMPLITUDA PRVOG VALA - decimalni broj izme|u 1 i 100"
    "\nFREKVENCIJA - decimalni broj izme|u 0.5 i 60"
    "\nBRZINA - decimalni broj izme|u 0.1 i 4"
    "\nAMPLITUDA DRUGOG VALA"
    "\nFREKVENCIJA"
    "\nBRZINA"
    "\nBOJA PRVOG VALA - cijeli broj izme|u 1 i 15"
    "\nBOJA DRUGOG VALA"
    "\nBOJA TRE^EG VALA"
    "\nBROJ SEGMENATA OD KOJIH SE SASTOJI NIT - cijeli broj izme|u 1 i 50"
    "\nDEBLJINA NITI - il' 1, il' 3"
    "\nNASLOV - ono {to pi{e u vrhu ekrana. Mora biti zatvoreno unutar navodnika"
    "\n"
    "\nUGODNO KORI[TENJE!!!",
    "\n  The last two programs (KYMO-COR and KYMO-CTR) are loaded"
    "\nby typing certain parameters after the name of one of those two programs"
    "\n(KYMO-COR and KYMO-CTR). Each parameter"
    "\nmust have a space before it (you get one by pressing that"
    "\nbig key)."
    "\n  An example to learn from:"
    "\n  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3"
    "\nNow I will write out for you, in order, what the parameters of these two"
    "\nprograms (KYMO-COR and KYMO-CTR) mean:"
    "\n"
    "\nSLOWDOWN - the bigger the number, the slower the waves move"
    "\nAMPLITUDE OF THE FIRST WAVE - a decimal number between 1 and 100"
    "\nFREQUENCY - a decimal number between 0.5 and 60"
    "\nSPEED - a decimal number between 0.1 and 4"
    "\nAMPLITUDE OF THE SECOND WAVE"
    "\nFREQUENCY"
    "\nSPEED"
    "\nCOLOUR OF THE FIRST WAVE - a whole number between 1 and 15"
    "\nCOLOUR OF THE SECOND WAVE"
    "\nCOLOUR OF THE THIRD WAVE"
    "\nNUMBER OF SEGMENTS THE STRING IS MADE OF - a whole number between 1 and 50"
    "\nTHICKNESS OF THE STRING - either 1 or 3"
    "\nTITLE - what is written at the top of the screen. It must be put inside quotes"
    "\n"
    "\nHAVE FUN WITH IT!!!",
};

int main() {
    const int jezik = language();
    printf("%s", prva[jezik]);
    getch();
    printf("%s", druga[jezik]);
    // Text that could not be written (a full disk) is a failure, as it is
    // for every program that writes text. A pipe whose reader has gone ends
    // the program before this, by SIGPIPE at its first write to it.
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
        static const char *const greska[2][2] = {
            {"UPUTE: tekst se ne mo`e ispisati (%s)\n", "gre{ka pisanja"},
            {"UPUTE: the text cannot be written (%s)\n", "write error"}};
        fprintf(stderr, greska[jezik][0], errno ? strerror(errno) : greska[jezik][1]);
        return 1;
    }
    return 0;
}
