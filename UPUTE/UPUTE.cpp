// UPUTE - the instructions of the wave programs: which programs there are,
// how to start them and what the parameters of KYMO-COR and KYMO-CTR mean.
// Two pages of text on the console with a key between them; the text is
// 7-bit Croatian and goes out as it stands.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "conio.h"

int main() {
    printf("\n  Valoviriziranje zaslona dobit }e te tako");
    printf("\nda u~itate jedan od slijede}ih programa:");
    printf("\n\n KYMO-GEN  :ovaj program simulira postanak vala");
    printf("\n KYMO-STA  :postanak stojnog vala");
    printf("\n KYMO-PHS  :pomak u fazi");
    printf("\n\n KYMO-COR  :oba vala {ibaju s lijeve strane");
    printf("\n KYMO-CTR  :jedan val kida nalijevo, a drugi nadesno");
    printf("\n\n  Prva tri programa relativno je lagano u~itati. Potrebno");
    printf("\nje napisati na zaslonu ime programa, pritisnuti tipku");
    printf("\n<ENTER> i ve{ se mo`ete prepustiti u`ivanju u vizualnim");
    printf("\nefektima.");
    printf("\n  Poslijednja dva programa (KYMO-COR i KYMO-CTR) malo je");
    printf("\nkompliciranije u~itati, ali ne dajte se zastra{iti: sigurno");
    printf("\n}e te to savladati ako budete uporni!");
    printf("\nTa dva programa (KYMO-COR i KYMO-CTR) {e vam omogu}iti da");
    printf("\noslobodite svoju ma{tu i da se upustite u ~udesan svijet");
    printf("\nkreiranja va{ih vlastitih valova. Ta dva programa (KYMO-COR");
    printf("\ni KYMO-CTR) razlikuju se u tome {to jedan tjera oba vala da");
    printf("\ntr~e s iste strane, a drugi ih postavlja ~eono, jedog prema");
    printf("\ndrugom.");
    printf("\n...Pritisnite bilo koju tipku za nastavak...");
    getch();
    printf("\n  U~itavanje poslijednjih dvaju programa (KYMO-COR i KYMO-CTR)");
    printf("\nizvodi se tako da se nakon imena jednog od tih dvaju programa");
    printf("\n(KYMO-COR i KYMO-CTR) utipkaju odre|eni parametri. Svakom");
    printf("\nparametru mora prethoditi razmak (ostvaruje se pritiskom na onu");
    printf("\nveliku tipku).");
    printf("\n  Primjer za u~enje:");
    printf("\n  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3");
    printf("\nSad }u vam redom napisati zna~enja parametara ovih dvaju");
    printf("\nprograma (KYMO-COR i KYMO-CTR):");
    printf("\n");
    printf("\nUSPORENJE - {to je ve{i broj to se sporije kre}u valovi");
    printf("\nAMPLITUDA PRVOG VALA - decimalni broj izme|u 1 i 100");
    printf("\nFREKVENCIJA - decimalni broj izme|u 0.5 i 60");
    printf("\nBRZINA - decimalni broj izme|u 0.1 i 4");
    printf("\nAMPLITUDA DRUGOG VALA");
    printf("\nFREKVENCIJA");
    printf("\nBRZINA");
    printf("\nBOJA PRVOG VALA - cijeli broj izme|u 1 i 15");
    printf("\nBOJA DRUGOG VALA");
    printf("\nBOJA TRE^EG VALA");
    printf("\nBROJ SEGMENATA OD KOJIH SE SASTOJI NIT - cijeli broj izme|u 1 i 50");
    printf("\nDEBLJINA NITI - il' 1, il' 3");
    printf("\nNASLOV - ono {to pi{e u vrhu ekrana. Mora biti zatvoreno unutar navodnika");
    printf("\n");
    printf("\nUGODNO KORI[TENJE!!!");
    // Text that could not be written (a full disk) is a failure, as it is
    // for every program that writes text. A pipe whose reader has gone ends
    // the program before this, by SIGPIPE at its first write to it.
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "UPUTE: tekst se ne mo`e ispisati (%s)\n",
                errno ? strerror(errno) : "gre{ka pisanja");
        return 1;
    }
    return 0;
}
