<map version="1.0.1">
<!-- Written by hand after the open mind-map format's description: nested "node" elements with
     TEXT, ID, LINK and POSITION, notes as rich content, arrow links, and elements this program
     passes over (fonts, icons, edges, clouds, hooks, attributes). -->
<attribute_registry SHOW_ATTRIBUTES="hide"/>
<node TEXT="Garden plans" ID="ID_root" CREATED="1700000000000" MODIFIED="1700000000000">
<font NAME="SansSerif" SIZE="20"/>
<richcontent TYPE="NOTE"><html>
  <head><style>p { margin: 0 }</style></head>
  <body>
    <p>What to grow</p>
    <p>and where</p>
  </body>
</html></richcontent>
<hook NAME="MapStyle"><properties show_icon_for_attributes="true"/></hook>
<node TEXT="Vegetables" ID="ID_veg" POSITION="right" FOLDED="false">
<edge STYLE="bezier" COLOR="#808080"/>
<cloud COLOR="#f0f0f0"/>
<node TEXT="Tomatoes" ID="ID_tom"/>
<node TEXT="Beans" ID="ID_beans">
<node TEXT="Runner beans" ID="ID_runner">
<richcontent TYPE="NOTE"><html><head></head><body><p>Sow in May<br/>Net against birds</p></body></html></richcontent>
</node>
</node>
</node>
<node TEXT="Buy a water butt" ID="ID_butt" POSITION="left" LINK="https://example.com/butt">
<icon BUILTIN="yes"/>
<arrowlink DESTINATION="ID_compost" STARTARROW="None" ENDARROW="Default"/>
</node>
<node ID="ID_compost" POSITION="left">
<richcontent TYPE="NODE"><html><head></head><body><p>Compost</p></body></html></richcontent>
<attribute NAME="season" VALUE="all"/>
</node>
<node TEXT="Plans" ID="ID_plans" POSITION="right" LINK="plans/garden.pxm"/>
</node>
</map>
