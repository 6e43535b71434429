# The manual pages, made into the build tree's man/ and installed under
# share/man/man1 (gzipped): the three printer programs' pages from one source
# (drv.1.in), with what is each program's own set here; the other three
# pages as they are written, with the project's version put in.
set(DRV_MANDIR ${CMAKE_BINARY_DIR}/man)

set(tsh_PRINTER "Toshiba P-1351")
set(tsh_DPI "180 x 180")
set(tsh_MODE toshiba)
set(tsh_EXT tos)
set(eps_PRINTER "Epson 9-pin family")
set(eps_DPI "240 x 216")
set(eps_MODE epson)
set(eps_EXT eps)
set(nec_PRINTER "NEC P-2200")
set(nec_DPI "360 x 180 (180 x 180 with -h)")
set(nec_MODE nechi)
set(nec_EXT nec)

set(tsh_PRINTERS [=[
The stream is the Toshiba P-1351's own 24-pin command set: graphics in
printable 6-dot bytes
.RB ( "ESC ;" ),
blank columns skipped
.RB ( "ESC H" ),
one 24-dot band per line feed at 1/180 inch per dot.
Printers known to speak it: the Toshiba P-1351 and P-1340, and the later
Toshiba 24-pin printers in their Toshiba mode (P321, P341, P351).]=])
set(eps_PRINTERS [=[
The stream is Epson's 9-pin ESC/P graphics: quadruple density
.RB ( "ESC * 3" ,
240 dots per inch across) in three interleaved 8-pin passes per band, the
paper moved in steps of 1/216 inch
.RB ( "ESC J" ).
Printers known to speak it: the Epson FX-80+, FX-85, FX-286e, LX-800 and
LX-300 and the 9-pin printers that emulate the Epson FX (Star, Citizen,
Panasonic in Epson mode).]=])
set(nec_PRINTERS [=[
The stream is the 24-pin ESC/P graphics of the NEC Pinwriter: letter quality
.RB ( "ESC x 1" ),
24-pin bit images at 360 or 180 dots per inch
.RB ( "ESC * 40" ,
.BR "ESC * 39" ),
head moves
.RB ( "ESC \e" )
and the paper moved in steps of 1/180 inch
.RB ( "ESC J" ).
Printers known to speak it: the NEC P-2200 (P2200), P6 and P7, and the
Epson LQ series (LQ-850, LQ-1050, LQ-570, LQ-300) and other ESC/P 24-pin
printers.]=])

set(tsh_OUTPUT [=[
The printer stream goes to
.I NAME.tos
beside the DVI file (in the current directory when it cannot be made
there); it is the printer's own bytes, to be sent to the printer unchanged.]=])
set(eps_OUTPUT [=[
The printer stream goes to
.I NAME.eps
beside the DVI file (in the current directory when it cannot be made
there); it is the printer's own bytes, to be sent to the printer unchanged.]=])
set(nec_OUTPUT [=[
The printer stream goes to the printer port named by
.B NECPRINTER
(default
.IR /dev/lp0 ),
a device, a file, or
.B \-
for standard output;
.I NAME.nec
beside the DVI file is made and stays empty.]=])

set(tsh_SWITCH_A [=[
.TP
.B \-a
Read each font file whole into memory.]=])
set(eps_SWITCH_A "${tsh_SWITCH_A}")
set(nec_SWITCH_A [=[
.TP
.B \-a
Accepted and ignored.]=])
set(tsh_SWITCH_H "")
set(eps_SWITCH_H "")
set(nec_SWITCH_H [=[
.TP
.B \-h
180 dots per inch across instead of 360 (draft).]=])
set(tsh_SWITCH_R "Run-length encode blank columns.")
set(eps_SWITCH_R "Announced only.")
set(nec_SWITCH_R "Accepted and ignored.")

set(tsh_ENV_OWN "")
set(eps_ENV_OWN [=[
.TP
.B EPSBMAP
Accepted and ignored: the page lies in memory, and no temporary file is
made.]=])
set(nec_ENV_OWN [=[
.TP
.B NECPRINTER
Where the printer stream goes: a device, a file, or
.B \-
for standard output (default
.IR /dev/lp0 ).]=])

set(tsh_FILES_OWN [=[
.TP
.I NAME.tos
The printer stream.]=])
set(eps_FILES_OWN [=[
.TP
.I NAME.eps
The printer stream.]=])
set(nec_FILES_OWN [=[
.TP
.I NAME.nec
Made empty when the document ends, unless a file of that name is there;
the stream goes to
.BR NECPRINTER .]=])

set(tsh_EXAMPLES [=[
latex paper && tshdrv paper
lp \-o raw paper.tos
dotpreview paper.tos]=])
set(eps_EXAMPLES [=[
latex paper && epsdrv \-o2:5 paper
cat paper.eps > /dev/usb/lp0
dotpreview paper.eps]=])
set(nec_EXAMPLES [=[
latex paper && NECPRINTER=/dev/usb/lp0 necdrv paper
NECPRINTER=paper.prn necdrv \-h paper
dotpreview \-\-printer nec180 paper.prn]=])

set(tsh_SEEALSO ".BR epsdrv (1),\n.BR necdrv (1),")
set(eps_SEEALSO ".BR tshdrv (1),\n.BR necdrv (1),")
set(nec_SEEALSO ".BR tshdrv (1),\n.BR epsdrv (1),")
set(tsh_SUBFILE texfonts.sub)
set(tsh_SUBEXT .sub)
set(eps_SUBFILE TEXFONTS.SUB)
set(eps_SUBEXT .SUB)
set(nec_SUBFILE texfonts.sub)
set(nec_SUBEXT .sub)

set(DRV_MANPAGES "")
foreach(kind tsh eps nec)
  set(PROG ${kind}drv)
  string(TOUPPER ${PROG} PROGUP)
  foreach(v PRINTER DPI MODE EXT PRINTERS OUTPUT SWITCH_A SWITCH_H SWITCH_R ENV_OWN FILES_OWN
            EXAMPLES SEEALSO SUBFILE SUBEXT)
    set(${v} "${${kind}_${v}}")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/drv.1.in ${DRV_MANDIR}/${PROG}.1 @ONLY)
  list(APPEND DRV_MANPAGES ${DRV_MANDIR}/${PROG}.1)
endforeach()
foreach(page dotfonts dotpreview dotfilter)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.1.in ${DRV_MANDIR}/${page}.1 @ONLY)
  list(APPEND DRV_MANPAGES ${DRV_MANDIR}/${page}.1)
endforeach()
# Installed compressed, as man and Debian's packages keep them: gzip -9n
# leaves out the name and time, so that the same page makes the same bytes.
set(DRV_MANGZ "")
foreach(page ${DRV_MANPAGES})
  execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${page}.gz RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${page}")
  endif()
  list(APPEND DRV_MANGZ ${page}.gz)
endforeach()
install(FILES ${DRV_MANGZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
