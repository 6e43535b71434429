# One PPD file per printer from ppd/dotmatrix.ppd.in: the printer's names,
# the program dotfilter runs for it and its resolutions.
set(offsets 0in 0.25in 0.5in 0.75in 1in 1.25in 1.5in 2in 5mm 10mm 15mm 20mm 25mm 30mm 40mm 50mm)
foreach(axis X Y)
  set(${axis}CHOICES "")
  foreach(o ${offsets})
    string(APPEND ${axis}CHOICES "*Dot${axis}Offset ${o}/${o}: \"\"\n")
  endforeach()
endforeach()

function(dotppd file maker product model prog pcfile resolution)
  set(MAKER ${maker})
  set(PRODUCT ${product})
  set(MODEL ${model})
  set(PROG ${prog})
  set(PCFILE ${pcfile})
  set(RESOLUTION ${resolution})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/ppd/dotmatrix.ppd.in ${CMAKE_CURRENT_BINARY_DIR}/ppd/${file} @ONLY)
endfunction()

dotppd(toshiba.ppd Toshiba P-1351 "Toshiba P-1351" tshdrv DMTOSH.PPD "*DefaultResolution: 180dpi")
dotppd(epson.ppd Epson "9-pin" "Epson 9-pin" epsdrv DMEPSON.PPD "*DefaultResolution: 240x216dpi")
dotppd(nec.ppd NEC P-2200 "NEC P-2200" necdrv DMNEC.PPD
"*% Draft: 180 dots per inch across, necdrv's -h.
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 360x180dpi
*Resolution 360x180dpi/360 x 180 dpi: \"\"
*Resolution 180x180dpi/180 x 180 dpi (draft): \"\"
*CloseUI: *Resolution")
